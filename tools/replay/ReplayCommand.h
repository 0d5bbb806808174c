// SPDX-License-Identifier: MIT
// The whole of ulvaren-replay behind its command line, so that tests can run
// it in-process with their own streams.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace ulvaren::replay {

struct TConsole {
    std::istream& In;   // the script when it is "-"
    std::ostream& Out;  // the trace when it is "-", and --help
    std::ostream& Err;  // complaints, one line each
};

// Exit status: 0 played, 1 a file could not be written, 2 a malformed script
// or a bad option.
int RunReplay(std::span<const std::string_view> args, TConsole console);

}  // namespace ulvaren::replay
