// SPDX-License-Identifier: MIT
// The few calls the backend makes into the page's script (web/page.js),
// which owns the canvas, the dialog and full screen.
#pragma once

#include <cstdint>

namespace ulvaren::page {

// Tells the page which backend its calls into the program go to.
void Attach(void* host);
void SetCaption(const char* text);
void SetCanvasSize(int width, int height);
void Fill(int left, int top, int width, int height, int red, int green, int blue);
// Draws width by height RGBA pixels into the destination rectangle, pixels
// repeated, never smoothed.
void Present(const uint8_t* rgba, int width, int height, int left, int top, int destWidth, int destHeight);
void SetFullscreen(bool on);
int ScreenWidth();
int ScreenHeight();
void ShowMessage(const char* text);
bool MessageOpen();
void CloseMessage();
// The player's pause began or ended: the page shows it over the picture.
void Paused(bool paused);
// A line for the player that needs no answer, such as a missing folder.
void Notice(const char* text);
// A game runs, or none does (it has ended and the page offers another).
void GameRunning(bool running);
// Hands control to the browser until Wake() or for at most ms milliseconds.
void WaitForEvent(int ms);
// Ends a WaitForEvent early, once the browser's current task is done.
void Wake();

}  // namespace ulvaren::page
