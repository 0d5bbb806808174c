// The game itself in a real window, measured: the title screen once its fade
// has settled, then play driven by a replay script, each for some seconds.
#pragma once

#include <string>

namespace ulvaren::bench {

struct GameOptions {
    double TitleSeconds = 10;
    double PlaySeconds = 10;
    std::string Script;  // replay script for the play; the episode's solution unless told
    bool Fullscreen = false;
};

// Prints the figures; status 1 when the run could not be measured or a tick
// was made up.
int RunGame(const GameOptions& options);

}  // namespace ulvaren::bench
