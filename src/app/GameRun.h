// SPDX-License-Identifier: MIT
// One run of the program in a window, the same on every windowed backend:
// the settings file written when the command line asks for it, and the
// games played on the host, each with a new form, one after another while
// the settings bring the title back.
#pragma once

#include "app/GameOptions.h"
#include "app/Settings.h"

#include <filesystem>

namespace ulvaren {

class IAudio;
class IHost;
class TForm1;
class TGameSession;

// Writes settings to path: the path on standard output, or why not. A file
// that was there but could not be read whole (fileReadWhole false) is left
// as it is, with exit status 2.
TGameReply WriteSettingsFile(const std::filesystem::path& path, const TSettings& settings, bool fileReadWhole);

// Told once when there is no folder for settings.
constexpr const char* NoSettingsFolder =
    "ulvaren: no folder for settings (neither XDG_CONFIG_HOME nor HOME names one, nor does the user database); "
    "settings are neither read nor written\n";

// Plays games on host until the window closes or a game ends the program;
// form points at the form of the game being played, null once none is.
// audio may be null: no sound, and the game is the same.
void PlayGames(IHost& host, TGameSession& session, IAudio* audio, const TSettings& settings,
               const TGameOptions& options, TForm1*& form);

}  // namespace ulvaren
