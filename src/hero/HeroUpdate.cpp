// Hero frame update (not yet built: placeholder so the game links).
#include "GameMain.h"

namespace ulvaren {

void TForm1::DrawHeroSprites() {}
void TForm1::DoJump() {}
void TForm1::DoShoot() {}
void TForm1::DoGameOver() {}

}  // namespace ulvaren
