// SPDX-License-Identifier: MIT
// The keyboard: key events only mark the table of held keys, and once per
// play tick the dispatch turns what is held into the player's actions.
#include "GameMain.h"

namespace ulvaren {

void TForm1::FormKeyDown(TObject& /*sender*/, uint16_t& key, TShiftState shift)
{
    if (key == vk::Return && shift.Alt) {
        ToggleFullscreen();
        key = 0;
        return;
    }
    if (key <= 255) {
        FKeys[key] = true;
    }
}

void TForm1::FormKeyUp(TObject& /*sender*/, uint16_t& key, TShiftState /*shift*/)
{
    if (key <= 255) {
        FKeys[key] = false;
    }
}

void TForm1::ProcessKeys()
{
    if (FQuit) {
        return;
    }
    if (FKeys[vk::Escape]) {
        FQuit = true;
        return;
    }
    if (FHeroDead) {
        return;
    }
    // Each step rereads the shot flag: a step before it may not change it,
    // but the rule is per step.
    if (FKeys[vk::Left] && !FHeroShoot) {
        MoveBackward();
    }
    if (FKeys[vk::Right] && !FHeroShoot) {
        MoveForward();
    }
    if (FKeys[vk::Up] && !FHeroShoot) {
        DoJump();
    }
    if (FKeys[vk::Space]) {
        DoShoot();
    }
}

}  // namespace ulvaren
