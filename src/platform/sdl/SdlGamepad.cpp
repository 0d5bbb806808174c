// SPDX-License-Identifier: MIT
// Gamepad events turned into the keys they stand for, delivered to the form
// the way key events are.
#include "platform/sdl/SdlGamepad.h"

#include "platform/sdl/SdlHostImpl.h"

#include <algorithm>
#include <optional>

namespace ulvaren {

namespace {

std::optional<TPadControl> ControlOf(uint8_t button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return TPadControl::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return TPadControl::DpadRight;
    case SDL_CONTROLLER_BUTTON_A:
        return TPadControl::South;
    case SDL_CONTROLLER_BUTTON_X:
        return TPadControl::West;
    case SDL_CONTROLLER_BUTTON_B:
        return TPadControl::East;
    case SDL_CONTROLLER_BUTTON_START:
        return TPadControl::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return TPadControl::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return TPadControl::Guide;
    case SDL_CONTROLLER_BUTTON_Y:
        return TPadControl::North;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return TPadControl::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return TPadControl::DpadDown;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return TPadControl::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return TPadControl::RightShoulder;
    default:
        return std::nullopt;
    }
}

}  // namespace

// FStarted is set in the initializer, so the destructor quits the subsystem only if this
// constructor started it; when it failed, the object still exists, but SDL then sends it no pad
// events.
SdlGamepads::SdlGamepads(const TPadKeys& keys)
    : FStarted(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0), FKeys(keys)
{
    if (!FStarted) {
        SDL_Log("No gamepads: %s", SDL_GetError());
    }
}

SdlGamepads::~SdlGamepads()
{
    // The controllers are closed, each through ControllerDeleter, before the subsystem that opened
    // them is shut down.
    FOpen.clear();
    if (FStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlGamepads::Open(int deviceIndex)
{
    // Pads present at the start are announced once more by the subsystem.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const bool known = std::any_of(FOpen.begin(), FOpen.end(), [instance](const ControllerPtr& open) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open.get())) == instance;
    });
    // Joysticks without a controller mapping are left alone, and a failed open leaves FOpen
    // unchanged.
    if (known || !SDL_IsGameController(deviceIndex)) {
        return;
    }
    if (ControllerPtr controller{SDL_GameControllerOpen(deviceIndex)}) {
        FOpen.push_back(std::move(controller));
    }
}

void SdlGamepads::Close(SDL_JoystickID instance)
{
    std::erase_if(FOpen, [instance](const ControllerPtr& open) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open.get())) == instance;
    });
}

bool SdlGamepads::Handle(const SDL_Event& event, TKeyChanges& changes)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // For a removed pad, which is its instance id: the keys it held are released first, then
        // its controller is closed.
        changes = FKeys.Removed(event.cdevice.which);
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Buttons ControlOf does not know leave changes untouched, though the event still counts
        // as a pad's and returns true.
        if (const std::optional<TPadControl> control = ControlOf(event.cbutton.button)) {
            changes = FKeys.Control(event.cbutton.which, *control, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        // Only the left stick's horizontal axis moves keys; the raw value goes to TPadKeys, which
        // was given the dead zone when it was built.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            changes = FKeys.StickX(event.caxis.which, event.caxis.value);
        }
        return true;
    default:
        return false;
    }
}

void SdlHost::Impl::DeliverPadKeys(const TKeyChanges& changes, TForm& form)
{
    // A key equal to VkPause is delivered as PauseCode; every other key goes through unchanged,
    // with no shift keys and never as a repeat.
    constexpr uint16_t VkPause = 19;
    // Once a delivered key closes the window, the rest of the batch is dropped.
    for (std::size_t i = 0; i < changes.Count() && !Closed; ++i) {
        const uint16_t key = changes[i].Key;
        Deliver(key == VkPause ? PauseCode : key, changes[i].Down, false, TShiftState{}, form);
    }
}

}  // namespace ulvaren
