// SPDX-License-Identifier: MIT
// The player's settings file: the window, the keys and pad buttons of each
// action, and what follows the end of a game, kept between runs in a plain
// INI file with a comment above each key. Without a file every setting is
// the game's own default, so the game starts as it always has.
//
// A file the player damaged is never rewritten: each fault is told in one
// line naming the file, the line and the key, and that key keeps its
// default. The file is written only when the player asks.
//
// Adding a setting: a field in TSettings and one row in the table of
// Settings.cpp (its section, key, comment and the field it fills).
#pragma once

#include "app/GameOptions.h"
#include "platform/Controls.h"
#include "platform/WindowSettings.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace ulvaren {

// What follows "Game Over" or the last level once its box is closed, and
// Escape in play: the end of the program, or the title screen again with the
// game started afresh.
enum class TEndOfGame : uint8_t { Quit, Title };

struct TSettings {
    TWindowSettings Window;
    TControls Controls = DefaultControls();
    TEndOfGame EndOfGame = TEndOfGame::Quit;
    int Volume = 100;   // the sounds' loudness, 0 to 100
    bool Mute = false;  // start with the sound off
};

// $XDG_CONFIG_HOME/ulvaren/settings.ini, or ~/.config/ulvaren/settings.ini
// when that is unset or not an absolute path. Either argument may be null.
// Empty when neither names a folder from the root: settings read from and
// written to wherever the game was started would follow the start folder.
std::filesystem::path SettingsPath(const char* xdgConfigHome, const char* home);

// The settings of text, the contents of the file named fileName; each fault
// is one line on errors.
TSettings ParseSettings(std::string_view text, const std::string& fileName, std::ostream& errors);

// The settings in the file at path: the defaults when there is none, and for
// whatever in it cannot be used, told on errors.
TSettings ReadSettings(const std::filesystem::path& path, std::ostream& errors);

struct TSettingsRead {
    TSettings Settings;
    // False when a file is there that could not be read whole (too large,
    // unreadable, no plain file): it is the player's, and never written over.
    bool ReadWhole = true;
};
TSettingsRead ReadSettingsFile(const std::filesystem::path& path, std::ostream& errors);

// The file's text for settings: every key with its comment.
std::string FormatSettings(const TSettings& settings);

// Writes the file through a temporary file beside it and a rename, so that
// the old file stays whole until the new one is; a symbolic link is written
// through, and stays (platform/FileReplace.h). Raises
// std::filesystem::filesystem_error or std::runtime_error naming the file.
void WriteSettings(const std::filesystem::path& path, const TSettings& settings);

// What the command line sets, over the file, for this run.
void ApplyOptions(TSettings& settings, const TGameOptions& options);

}  // namespace ulvaren
