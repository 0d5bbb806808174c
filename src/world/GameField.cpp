// The collision query (not yet built: placeholder so the game links).
#include "GameMain.h"

namespace ulvaren {

uint8_t TForm1::FieldItem(int32_t, int32_t) const { return 0; }

}  // namespace ulvaren
