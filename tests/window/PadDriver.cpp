// SPDX-License-Identifier: MIT
// The game with a virtual gamepad plugged in, for the real-window test: the
// program entry's run of the game on the windowed backend, and a pad that the
// test drives by writing lines to standard input:
//
//   press BUTTON | release BUTTON     BUTTON: a b x start back guide left right
//   stick VALUE                        the left stick across, -32768 to 32767
//
// The pad is SDL's own virtual joystick, seen by the game as a game
// controller like any plugged in pad.
#include "GameMain.h"
#include "platform/sdl/SdlHost.h"

#include <SDL.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace ulvaren {
TForm1* Form1 = nullptr;
}  // namespace ulvaren

namespace {

const std::map<std::string, SDL_GameControllerButton> Buttons{
    {"a", SDL_CONTROLLER_BUTTON_A},         {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},         {"start", SDL_CONTROLLER_BUTTON_START},
    {"back", SDL_CONTROLLER_BUTTON_BACK},   {"guide", SDL_CONTROLLER_BUTTON_GUIDE},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

void Apply(SDL_Joystick* pad, const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    std::string what;
    words >> verb >> what;
    if ((verb == "press" || verb == "release") && Buttons.count(what) != 0) {
        SDL_JoystickSetVirtualButton(pad, Buttons.at(what), verb == "press" ? 1 : 0);
    } else if (verb == "stick") {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(std::stoi(what)));
    } else {
        std::fprintf(stderr, "pad driver: cannot do \"%s\"\n", line.c_str());
    }
}

// Reads commands until stopped; SDL takes the new state at its next update.
void Drive(const std::stop_token& stop, SDL_Joystick* pad)
{
    std::string pending;
    while (!stop.stop_requested()) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, 20) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            Apply(pad, pending.substr(0, end));
        }
    }
}

}  // namespace

int main()
{
    using namespace ulvaren;
    try {
        const std::unique_ptr<SdlHost> host = SdlHost::Create();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Ulvaren test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        SDL_Joystick* pad = index < 0 ? nullptr : SDL_JoystickOpen(index);
        if (pad == nullptr) {
            std::fprintf(stderr, "pad driver: no virtual pad: %s\n", SDL_GetError());
            return 1;
        }
        {
            std::jthread driver(Drive, pad);
            TApplication Application(*host);
            Application.Initialize();
            Application.MainFormOnTaskBar = true;
            Form1 = &Application.CreateForm<TForm1>();
            Application.Run();
            Form1 = nullptr;
        }
        SDL_JoystickClose(pad);
    } catch (const ESdlError& error) {
        std::fprintf(stderr, "pad driver: %s\n", error.what());
        return 1;
    }
    return 0;
}
