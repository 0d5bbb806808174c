// Hero walking (not yet built: placeholder so the game links).
#include "GameMain.h"

namespace ulvaren {

void TForm1::MoveForward() {}
void TForm1::MoveBackward() {}

}  // namespace ulvaren
