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

// Writes settings to path: the path on standard output, or why not.
TGameReply WriteSettingsFile(const std::filesystem::path& path, const TSettings& settings);

// Plays games on host until the window closes or a game ends the program;
// form points at the form of the game being played, null once none is.
// audio may be null: no sound, and the game is the same.
void PlayGames(IHost& host, TGameSession& session, IAudio* audio, const TSettings& settings,
               const TGameOptions& options, TForm1*& form);

}  // namespace ulvaren
