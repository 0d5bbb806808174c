// SPDX-License-Identifier: MIT
// The player's pause: a control of the window, not of the game. While paused
// no tick is delivered, so neither the play step nor the frame routine runs;
// a paint shows again what the window last showed instead of asking the form,
// whose paint would advance the world. Keys pressed meanwhile are held back,
// so nothing the game would act on at once (Alt+Enter) changes the picture;
// releases still reach the form, so a key let go while paused is not left
// marked as held. The quit key goes on the game and reaches it, which ends
// the game as it does in play.
//
// The paused picture is dimmed under "Paused" and the keys to go on or quit,
// and a notice shows over the picture for a moment: both are drawn on the
// way to the screen, never into the game's frame buffer.
#include "platform/sdl/SdlHostImpl.h"

namespace ulvaren {

namespace {

constexpr int64_t NoticeUs = 1'000'000;

}  // namespace

bool SdlHost::Impl::TakePauseKey(uint16_t code, bool down, bool repeat, TForm& form)
{
    switch (PauseStepOf(code, down, repeat, Paused)) {
    case TPauseStep::Toggle:
        SetPaused(!Paused, form);
        return true;
    case TPauseStep::Hold:
        return true;
    case TPauseStep::Resume:
        SetPaused(false, form);
        return false;
    case TPauseStep::Pass:
        break;
    }
    return false;
}

void SdlHost::Impl::SetPaused(bool paused, const TForm& form)
{
    Paused = paused;
    const std::string caption = Paused ? form.Caption() + " (paused)" : form.Caption();
    SDL_SetWindowTitle(Window.get(), caption.c_str());
    UpdateOverlay(MonotonicMicros());
    // Only the overlay changes: a paint of the form would advance the world.
    PresentIfDirty();
}

void SdlHost::Impl::PaintWhilePaused()
{
    if (Shown) {
        Presenter->Present();
    }
}

void SdlHost::Impl::ShowNotice(const std::string& text)
{
    Notice = text;
    const int64_t now = MonotonicMicros();
    NoticeUntilUs = now + NoticeUs;
    UpdateOverlay(now);
    PresentIfDirty();
}

void SdlHost::Impl::UpdateOverlay(int64_t nowUs)
{
    if (NoticeUntilUs != 0 && nowUs >= NoticeUntilUs) {
        NoticeUntilUs = 0;
    }
    if (Paused) {
        Presenter->SetOverlay(TOverlay{true, "Paused",
                                       KeysText(Controls, TAction::Pause) + " to go on, " +
                                           KeysText(Controls, TAction::Quit) + " to quit"});
    } else if (NoticeUntilUs != 0) {
        Presenter->SetOverlay(TOverlay{false, "", Notice});
    } else {
        Presenter->SetOverlay(std::nullopt);
    }
}

}  // namespace ulvaren
