// Enemy patrol (not yet built: placeholder so the game links).
#include "GameMain.h"

namespace ulvaren {

void TForm1::DrawEnemySprites() {}

}  // namespace ulvaren
