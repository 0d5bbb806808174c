// SPDX-License-Identifier: MIT
// Gamepads through SDL's game controller API: pads plugged in before the
// start or during play are opened as they come, and their controls turned
// into the keys they stand for. Mappings that SDL knows, those given in
// SDL_GAMECONTROLLERCONFIG included, decide which button is which.
#pragma once

#include "platform/PadKeys.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace ulvaren {

struct ControllerDeleter {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};
using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerDeleter>;

class SdlGamepads {
public:
    // Starts SDL's game controllers; where they cannot be started the game
    // goes on with the keyboard alone.
    explicit SdlGamepads(const TPadKeys& keys);
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    ~SdlGamepads();

    // The keys a pad event comes to; false for an event that is not a pad's.
    bool Handle(const SDL_Event& event, TKeyChanges& changes);
    TKeyChanges ReleaseAll() { return FKeys.ReleaseAll(); }

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID instance);

    bool FStarted = false;
    std::vector<ControllerPtr> FOpen;
    TPadKeys FKeys;
};

}  // namespace ulvaren
