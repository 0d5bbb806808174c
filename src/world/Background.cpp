// Background rendering (not yet built: placeholder so the game links).
#include "GameMain.h"

namespace ulvaren {

void TForm1::RenderBackground() {}

}  // namespace ulvaren
