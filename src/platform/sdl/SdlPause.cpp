// The player's pause: a control of the window, not of the game. While paused
// no tick is delivered, so neither the play step nor the frame routine runs;
// a paint shows again what the window last showed instead of asking the form,
// whose paint would advance the world. Keys pressed meanwhile are held back,
// so nothing the game would act on at once (Alt+Enter) changes the picture;
// releases still reach the form, so a key let go while paused is not left
// marked as held.
#include "platform/sdl/SdlHostImpl.h"

namespace ulvaren {

namespace {

constexpr uint16_t VkPause = 19;

}  // namespace

bool SdlHost::Impl::TakePauseKey(uint16_t key, bool down, bool repeat, TForm& form)
{
    if (key == VkPause) {
        if (down && !repeat) {
            Paused = !Paused;
            const std::string caption = Paused ? form.Caption() + " (paused)" : form.Caption();
            SDL_SetWindowTitle(Window.get(), caption.c_str());
        }
        return true;
    }
    return Paused && down;
}

void SdlHost::Impl::PaintWhilePaused()
{
    if (Shown) {
        Presenter->Present();
    }
}

}  // namespace ulvaren
