// SPDX-License-Identifier: MIT
// Where the hero and the enemies meet, once per play tick: a live enemy that
// touches the hero kills him, and a shot in progress kills the nearest live
// enemy in its line of fire, at most one per shot.
#include "GameMain.h"

#include <cmath>

namespace ulvaren {

void TForm1::CheckKill()
{
    for (int64_t N = 1; N <= FActiveEnemys; ++N) {
        const PEnemy& slot = FObjEnemy[N];
        if (!slot || slot->EDead || !TouchesHero(*slot)) {
            continue;
        }
        // A rising hero is turned downwards: he falls, lands, and dies there.
        if (FHeroJump) {
            FVelY = std::fabs(FVelY);
        }
        FHeroDead = true;
    }

    if (FHeroDead || !FHeroShoot || FAKill) {
        return;
    }
    const int32_t target = ChooseShotTarget();
    if (target == 0) {
        return;
    }
    TEnemy& victim = *FObjEnemy[target];
    victim.EDead = true;
    victim.ECnt = 16;
    FAKill = true;
    FNEnemys = RangeCheck<uint8_t>(FNEnemys - int64_t{1});
}

// The hero's point (FX, FY + 12) strictly inside the 20 by 24 box from the
// enemy's corner; the sprites' sizes play no part.
bool TForm1::TouchesHero(const TEnemy& AEnemy) const
{
    const int64_t heroX = FX;
    const int64_t heroY = int64_t{FY} + 12;
    return AEnemy.EX < heroX && heroX < int64_t{AEnemy.EX} + 20 && AEnemy.EY < heroY &&
           heroY < int64_t{AEnemy.EY} + 24;
}

// The slot of the live enemy nearest to the hero in the line of fire on the
// side he faces, at the height the shot was fired; 0 when there is none.
int32_t TForm1::ChooseShotTarget() const
{
    int32_t FirstEnNum = 0;
    int32_t FirstEnX = 0;  // 0 stands for no target yet
    for (int32_t N = 1; N <= FActiveEnemys; ++N) {
        const PEnemy& slot = FObjEnemy[N];
        if (!slot || slot->EDead) {
            continue;
        }
        const TEnemy& e = *slot;
        if (std::llabs(int64_t{FShootY} - e.EY) > 12) {
            continue;
        }
        const bool forward = FDir == DIR_FW && e.EX > FX;
        const bool backward = FDir == DIR_BW && e.EX < FX;
        if (!forward && !backward) {
            continue;
        }
        if (FirstEnX == 0) {
            FirstEnX = e.EX;
            FirstEnNum = N;
        }
        if ((forward && e.EX < FirstEnX) || (backward && e.EX > FirstEnX)) {
            FirstEnX = e.EX;
            FirstEnNum = N;
        }
    }
    return FirstEnNum;
}

}  // namespace ulvaren
