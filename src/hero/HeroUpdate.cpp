// SPDX-License-Identifier: MIT
// The hero's update once per composed frame: the fall out of the field, the
// death animation and game over, the shot pose, the jump and fall under
// gravity with the bump of the head and the landing; then the hero is drawn.
#include "GameMain.h"
#include "hero/ExtendedSum.h"

#include <cmath>

namespace ulvaren {

namespace {

// Held in extended precision, and every sum formed there before it is stored
// back as a double: the pixel steps of a jump depend on the exact sums.
constexpr TExtendedConstant GRAVITY = ExtendedGravity;
constexpr TExtendedConstant DeathStep = ExtendedDeathStep;

double Accumulate(double AValue, TExtendedConstant AStep)
{
    return AddExtended(AValue, AStep);
}

// Nearest integer, ties to even (the default rounding mode).
int64_t RoundToInt(double AValue)
{
    const double rounded = std::nearbyint(AValue);
    // Far beyond anything a 32-bit field can take; refused before the
    // conversion, which would otherwise be undefined.
    constexpr double Limit = 9.0e15;
    if (!(rounded > -Limit && rounded < Limit)) {
        throw ERangeError();
    }
    return static_cast<int64_t>(rounded);
}

}  // namespace

void TForm1::DrawHeroSprites()
{
    if (FY > 167) {
        FHeroDead = true;
    }
    if (FHeroDead && !FHeroShoot) {
        StepHeroDeath();
    }
    if (FHeroShoot) {
        StepHeroShot();
    }
    if (FHeroJump) {
        StepHeroAir();
    }
    if (!FHeroJump) {
        FLastX = FX;
        FLastY = FY;
    }
    const int32_t SprIdx = FCurImg;
    if (SprIdx >= 1 && SprIdx <= HSprCount) {
        BlitSprite(*FBuf, FX, FY, FHeroSpr[SprIdx]);
    }
}

void TForm1::StepHeroDeath()
{
    const int64_t DD = FDir == DIR_BW ? 3 : 0;
    if (FCurImg < DD + 22) {
        FCnt = 0.0;
        FCurImg = RangeCheck<uint8_t>(DD + 23);
    } else if (FCurImg < DD + 25) {
        FCnt = Accumulate(FCnt, DeathStep);
        FCurImg = RangeCheck<uint8_t>(FCurImg + RoundToInt(FCnt));
    }
    if (FCurImg - DD == 25) {
        DoGameOver();
    }
}

void TForm1::StepHeroShot()
{
    const int64_t SDirect = FDir == DIR_BW ? 10 : 0;
    if (FShootDelay > 25) {
        if (FShootDelay == 50) {
            FCurImg = RangeCheck<uint8_t>(SDirect + 9);
        }
    } else if (FShootDelay == 25) {
        FCurImg = RangeCheck<uint8_t>(SDirect + 10);
    }
    FShootDelay = RangeCheck<uint8_t>(FShootDelay - int64_t{1});
    if (FShootDelay == 0) {
        FHeroShoot = false;
        FCurImg = RangeCheck<uint8_t>(SDirect + 1);
        FLastImg = FCurImg;
    }
}

void TForm1::StepHeroAir()
{
    const bool left = FDir == DIR_BW;
    FCurImg = left ? 22 : 21;
    // The head is tested where the previous update left him, so he may rise
    // a few pixels into a tile before it stops him.
    if (FVelY < 0 && FieldItem(FX, RangeCheck<int32_t>(FY - int64_t{24})) != 0) {
        FVelY = 0.0;
    }
    FVelY = Accumulate(FVelY, GRAVITY);
    FY = RangeCheck<int32_t>(FY + RoundToInt(FVelY));
    if (FVelY > 0 && FieldItem(FX, FY) != 0) {
        // A fast fall can end deep in a tile: lift him to the first free point.
        while (FieldItem(FX, FY) != 0) {
            FY = RangeCheck<int32_t>(FY - int64_t{1});
        }
        FHeroJump = false;
        FVelY = 0.0;
        FCurImg = left ? 11 : 1;
    }
    // Below the picture nothing is solid, so no landing would ever come:
    // he would fall for ever and his death animation could never start.
    // Once he is wholly out of sight he lies still there and dies.
    if (FHeroJump && FY >= GH) {
        FHeroJump = false;
        FVelY = 0.0;
        FHeroDead = true;
    }
}

void TForm1::DoJump()
{
    if (!FHeroJump) {
        FHeroJump = true;
        FVelY = -10.0;
    }
}

void TForm1::DoShoot()
{
    if (!FHeroShoot) {
        FHeroShoot = true;
        FShootDelay = 50;
        FAKill = false;
        FShootY = FY;
    }
}

void TForm1::DoGameOver()
{
    // A paint while the box is open reaches the last death frame again; the
    // box has been shown once already, and a second one would follow it.
    if (FQuit && !Timer1.Enabled()) {
        return;
    }
    FQuit = true;
    Timer1.SetEnabled(false);
    Application().ShowMessagePos("Game Over", -1, -1);
    Application().Terminate();
}

}  // namespace ulvaren
