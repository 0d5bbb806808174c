// Game start and screen progression (not yet built: placeholder so the game links).
#include "GameMain.h"

namespace ulvaren {

void TForm1::GameInit() {}
void TForm1::LoadScreen() {}
void TForm1::FreeEnemies()
{
    for (int i = 1; i <= MaxEnemys; ++i) {
        FObjEnemy[i].reset();
    }
}

}  // namespace ulvaren
