// SPDX-License-Identifier: MIT
// The stuff list format: the names of a level's sprite files. Shared by the
// game's list loader and the data tools.
//
// A stuff list (LEVELn.STF for the enemy frames, LEVELn.ITM for the tiles) is
// a file of bytes without header or trailer. Space (0x20), carriage return
// (0x0D) and line feed (0x0A) separate names; every other byte, tab included,
// belongs to a name. Runs of separators give no empty names, and the last
// name needs no separator after it. Each byte is one ISO 8859-1 character; the
// names are handed out in UTF-8, as this system's file names are written, so
// byte 0xE9 becomes "\xC3\xA9". There is no comment syntax and no quoting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ulvaren {

// The names of the list whose bytes are given, in order.
std::vector<std::string> SplitStuffList(std::string_view bytes);

// A name holding a byte below 0x20 or 0x7F names no file a list could mean:
// the file services would cut it at a zero byte and load another file. The
// first such byte, or -1.
int ControlByteIn(std::string_view name);

// The name as a message can show it: control bytes written as \xNN.
std::string PrintableName(std::string_view name);

// Stores the names of the list in items[0] to items[capacity - 1], in order,
// and returns how many there are. A name that finds every entry taken raises
// the range error; the names stored before it stay stored. Allocates nothing
// beyond the names themselves.
int ParseStuffList(std::string_view bytes, std::string* items, int capacity);

}  // namespace ulvaren
