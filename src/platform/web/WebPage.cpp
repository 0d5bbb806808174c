// SPDX-License-Identifier: MIT
// Thin bridges to the page's script; all the page's logic lives there.
#include "platform/web/WebPage.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, ulvaren_page_attach, (void* host), { Module.ulvarenPage.attach(host); });
// UTF8ToString makes a script string from the text, so the text only has to live for the length of
// the call.
EM_JS(void, ulvaren_page_caption, (const char* text), { Module.ulvarenPage.setCaption(UTF8ToString(text)); });
EM_JS(void, ulvaren_page_canvas, (int w, int h), { Module.ulvarenPage.setCanvasSize(w, h); });
EM_JS(void, ulvaren_page_fill, (int l, int t, int w, int h, int r, int g, int b), {
    Module.ulvarenPage.fill(l, t, w, h, r, g, b);
});
// The view covers 4 bytes per pixel, so 640 by 400 pixels come to 1,024,000 bytes read straight
// from the program's memory.
EM_JS(void, ulvaren_page_present, (const uint8_t* rgba, int w, int h, int dl, int dt, int dw, int dh), {
    Module.ulvarenPage.present(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, dl, dt, dw, dh);
});
EM_JS(void, ulvaren_page_fullscreen, (int on), { Module.ulvarenPage.setFullscreen(on !== 0); });
EM_JS(int, ulvaren_page_screen_width, (), { return Module.ulvarenPage.screenWidth(); });
EM_JS(int, ulvaren_page_screen_height, (), { return Module.ulvarenPage.screenHeight(); });
EM_JS(void, ulvaren_page_show_message, (const char* text), { Module.ulvarenPage.showMessage(UTF8ToString(text)); });
EM_JS(int, ulvaren_page_message_open, (), { return Module.ulvarenPage.messageOpen() ? 1 : 0; });
EM_JS(void, ulvaren_page_close_message, (), { Module.ulvarenPage.closeMessage(); });
EM_JS(void, ulvaren_page_running, (int running), { Module.ulvarenPage.gameRunning(running !== 0); });
EM_JS(void, ulvaren_page_paused, (int paused), { Module.ulvarenPage.paused(paused !== 0); });
EM_JS(void, ulvaren_page_notice, (const char* text), { Module.ulvarenPage.notice(UTF8ToString(text)); });
// The wake comes from a handler the program itself runs in: the wait ends
// in a task of its own, not inside that handler.
EM_JS(void, ulvaren_page_wait_for_event, (int ms), {
    Asyncify.handleSleep(function(wakeUp) {
        // handleSleep suspends the program until wakeUp is called. done clears both the timer and
        // the wake hook, so a Wake after the wait has ended does nothing.
        var timer = 0;
        var done = function() {
            clearTimeout(timer);
            Module.ulvarenWake = null;
            wakeUp();
        };
        timer = setTimeout(done, ms);
        // A Wake replaces the long timeout with a 0 ms one. Several wakes before it fires only
        // reset that timer, so wakeUp runs just once.
        Module.ulvarenWake = function() {
            clearTimeout(timer);
            timer = setTimeout(done, 0);
        };
    });
});
// With no wait pending, the hook is null and nothing happens, so Queue and the host's other
// callers can call Wake at any time.
EM_JS(void, ulvaren_page_wake, (), {
    if (Module.ulvarenWake) Module.ulvarenWake();
});
// clang-format on

}  // namespace

namespace ulvaren::page {

// The host is passed as a raw address, and nullptr detaches it.
void Attach(void* host) { ulvaren_page_attach(host); }
void SetCaption(const char* text) { ulvaren_page_caption(text); }
void SetCanvasSize(int width, int height) { ulvaren_page_canvas(width, height); }
void Fill(int left, int top, int width, int height, int red, int green, int blue)
{
    ulvaren_page_fill(left, top, width, height, red, green, blue);
}
void Present(const uint8_t* rgba, int width, int height, int left, int top, int destWidth, int destHeight)
{
    ulvaren_page_present(rgba, width, height, left, top, destWidth, destHeight);
}
void SetFullscreen(bool on) { ulvaren_page_fullscreen(on ? 1 : 0); }
int ScreenWidth() { return ulvaren_page_screen_width(); }
int ScreenHeight() { return ulvaren_page_screen_height(); }
void ShowMessage(const char* text) { ulvaren_page_show_message(text); }
bool MessageOpen() { return ulvaren_page_message_open() != 0; }
void CloseMessage() { ulvaren_page_close_message(); }
void Paused(bool paused) { ulvaren_page_paused(paused ? 1 : 0); }
void Notice(const char* text) { ulvaren_page_notice(text); }
void GameRunning(bool running) { ulvaren_page_running(running ? 1 : 0); }
// Run uses this with a 1000 ms limit when the ticks would change nothing, so the wait ends at a
// Wake or at the timeout, whichever comes first.
void WaitForEvent(int ms) { ulvaren_page_wait_for_event(ms); }
void Wake() { ulvaren_page_wake(); }

}  // namespace ulvaren::page
