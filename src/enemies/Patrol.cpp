// SPDX-License-Identifier: MIT
// The enemies' step once per composed frame: each is drawn, then walks one
// step, cycles its walking frames and turns at ledges, walls and the sides of
// the screen; a dead one plays its death frames and stays in the last.
#include "GameMain.h"

namespace ulvaren {

namespace {

int32_t Offset(int32_t AValue, int64_t ADelta)
{
    return RangeCheck<int32_t>(AValue + ADelta);
}

// Death frames are kept inside the bank: below 1 becomes 1, beyond the last
// loaded frame becomes that frame (0 when the level has no enemy sprites,
// which draws nothing). The clamp comes before the frame is stored, since a
// type-8 enemy dying backward would need frame 256, beyond any frame number.
uint8_t ClampDeathFrame(int64_t AFrame, uint8_t ACount)
{
    int64_t frame = AFrame < 1 ? 1 : AFrame;
    if (frame > ACount) {
        frame = ACount;
    }
    return RangeCheck<uint8_t>(frame);
}

}  // namespace

void TForm1::DrawEnemySprites()
{
    for (int64_t N = 1; N <= FActiveEnemys; ++N) {
        PEnemy& slot = FObjEnemy[N];
        if (!slot) {
            continue;
        }
        // Each type owns a group of 32 frames in the bank.
        const int64_t base = (int64_t{slot->EType} - 1) * 32;
        if (slot->EDead) {
            StepDeadEnemy(*slot, base);
        } else {
            StepLiveEnemy(*slot, base);
        }
    }
}

void TForm1::StepLiveEnemy(TEnemy& AEnemy, int64_t ABase)
{
    // Going backward shows the same cycle eight frames further on.
    const int64_t EOfs = AEnemy.EDirection == -1 ? 8 : 0;
    const int64_t frame = AEnemy.EImageNum + EOfs;
    // A frame the level has no sprite for leaves the enemy unseen, but it
    // walks on and can still touch the hero.
    if (frame >= 1 && frame <= FESprCount) {
        DrawEnemyFrame(AEnemy, frame);
    }
    AEnemy.EX = Offset(AEnemy.EX, int64_t{AEnemy.EDirection} * FEnemySpeed);
    AEnemy.EImageNum = RangeCheck<uint8_t>(AEnemy.EImageNum == ABase + 8 ? ABase + 1 : AEnemy.EImageNum + int64_t{1});

    const int32_t EX = AEnemy.EX;
    const int32_t EY = AEnemy.EY;
    const int32_t rowAbove = Offset(EY, -24);
    if (AEnemy.EDirection == -1) {
        if (FieldItem(Offset(EX, -5), EY) == 0 || EX < 10 || FieldItem(Offset(EX, -20), rowAbove) != 0) {
            AEnemy.EDirection = 1;
        }
    }
    // Also right after a backward turn: boxed in, the enemy turns twice and
    // keeps drifting left.
    if (AEnemy.EDirection == 1) {
        if (FieldItem(Offset(EX, 20), EY) == 0 || EX > 290 || FieldItem(Offset(EX, 20), rowAbove) != 0) {
            AEnemy.EDirection = -1;
        }
    }
}

void TForm1::StepDeadEnemy(TEnemy& AEnemy, int64_t ABase)
{
    const int64_t F = AEnemy.EDirection == 1 ? 24 : 32;
    if (AEnemy.ECnt > 0) {
        AEnemy.EImageNum = ClampDeathFrame(ABase + F - AEnemy.ECnt / 2, FESprCount);
        DrawEnemyFrame(AEnemy, AEnemy.EImageNum);
        AEnemy.ECnt = RangeCheck<uint8_t>(AEnemy.ECnt - int64_t{1});
    }
    if (AEnemy.ECnt == 0) {
        AEnemy.EImageNum = ClampDeathFrame(ABase + F, FESprCount);
        DrawEnemyFrame(AEnemy, AEnemy.EImageNum);
    }
}

void TForm1::DrawEnemyFrame(const TEnemy& AEnemy, int64_t AFrame)
{
    if (AFrame >= 1 && AFrame <= FESprCount) {
        BlitSprite(*FBuf, AEnemy.EX, AEnemy.EY, FEnemySpr[AFrame]);
    }
}

}  // namespace ulvaren
