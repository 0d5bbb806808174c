// SPDX-License-Identifier: MIT
// What may stand between a backend and the form's handlers for the program
// around the game: a recording, the playback of a script, the screenshot key.
// The game never sees a hook; with none installed every event reaches the
// form exactly as it always has.
#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace ulvaren {

class TForm;
class TTimer;

enum class TFormEventKind : uint8_t { Tick, Paint, KeyDown, KeyUp };

class IEventHook {
public:
    IEventHook() = default;
    IEventHook(const IEventHook&) = delete;
    IEventHook& operator=(const IEventHook&) = delete;
    virtual ~IEventHook() = default;

    // A key event of the backend; false keeps it from the form (and from the
    // hooks after this one).
    virtual bool AdmitKey(uint16_t /*key*/, TShiftState /*shift*/, bool /*down*/) { return true; }
    // A paint request of the backend; false keeps it from the form.
    virtual bool AdmitPaint() { return true; }
    // The backend's tick of timer is due; true when the hook has dealt with
    // it itself, through the form's Deliver methods.
    virtual bool TakeTick(TForm& /*form*/, TTimer& /*timer*/) { return false; }
    // Every event, just before the form's handler gets it: what the game sees.
    // key and shift belong to key events; a key-up carries no shift state.
    virtual void Delivered(TFormEventKind /*kind*/, uint16_t /*key*/, TShiftState /*shift*/) {}
    // The form's handler of a delivered event has returned (or failed): the
    // state it left is there to be read.
    virtual void Handled(TFormEventKind /*kind*/) {}
    // One of the game's message boxes is about to open; the handler that
    // shows it goes on only once it is closed.
    virtual void MessageShowing() {}
    // The player closed the window; nothing reaches the form after this.
    virtual void WindowClosed() {}
};

}  // namespace ulvaren
