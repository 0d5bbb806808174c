// SPDX-License-Identifier: MIT
// The hero's walk, one step per tick while an arrow is held: walls, the drop
// off a ledge, the turn, the walking frames, and the right edge of the screen
// that brings up the next one.
#include "GameMain.h"

namespace ulvaren {

namespace {

int32_t Offset(int32_t AValue, int64_t ADelta)
{
    return RangeCheck<int32_t>(AValue + ADelta);
}

}  // namespace

void TForm1::MoveForward()
{
    FLastX = FX;
    FLastY = FY;
    if (!FHeroJump) {
        if (FieldItem(Offset(FX, 10), Offset(FY, -12)) != 0) {
            return;
        }
        // The floor is tested under where he stands before the step, so he
        // drops only once he is wholly past the ledge.
        if (FieldItem(FX, Offset(FY, 12)) == 0) {
            FX = Offset(FX, 5);
            FHeroJump = true;
            FVelY = 0.0;
            return;
        }
        if (FDir == DIR_BW) {
            FDir = DIR_FW;
            FCurImg = RangeCheck<uint8_t>(FCurImg - int64_t{10});
        }
        FCurImg = FCurImg == 8 ? 1 : RangeCheck<uint8_t>(FCurImg + int64_t{1});
        FX = Offset(FX, FHeroSpeed);
    } else {
        if (FieldItem(Offset(FX, 10), FY) != 0) {
            return;
        }
        FX = Offset(FX, FHeroSpeed);
        FLastX = FX;
        FLastY = FY;
    }
    if (FX > 280) {
        FX = 20;
        FLastX = 20;
        FLastY = FY;
        LoadScreen();
    }
}

void TForm1::MoveBackward()
{
    FLastX = FX;
    FLastY = FY;
    if (!FHeroJump) {
        if (FX < 2) {
            return;
        }
        if (FieldItem(Offset(FX, -10), Offset(FY, -12)) != 0) {
            return;
        }
        if (FieldItem(FX, Offset(FY, 12)) == 0) {
            FX = Offset(FX, -5);
            FHeroJump = true;
            FVelY = 0.0;
            return;
        }
        if (FDir == DIR_FW) {
            FDir = DIR_BW;
            FCurImg = RangeCheck<uint8_t>(FCurImg + int64_t{10});
        }
        FCurImg = FCurImg == 18 ? 11 : RangeCheck<uint8_t>(FCurImg + int64_t{1});
        FX = Offset(FX, -int64_t{FHeroSpeed});
    } else {
        // No left bound in the air: a jump can carry him past x 0.
        if (FieldItem(Offset(FX, -10), FY) != 0) {
            return;
        }
        FX = Offset(FX, -int64_t{FHeroSpeed});
        FLastX = FX;
        FLastY = FY;
    }
}

}  // namespace ulvaren
