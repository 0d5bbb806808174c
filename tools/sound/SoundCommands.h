// SPDX-License-Identifier: MIT
// The commands of ulvaren-sound, callable in-process by the tests.
#pragma once

#include "platform/Audio.h"

#include <ostream>
#include <string>
#include <vector>

namespace ulvaren::tools {

// Runs ulvaren-sound with args (the words after the program name). Returns
// the exit status: 0 done, 1 a fault in the data, 2 a wrong command line.
int RunSoundTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Reads and synthesizes a source; ToolError names the file and line.
TAudioClip SynthesizeFile(const std::string& fileName);

// Plays the clip on the system's sound device and returns when it is done;
// ToolError when there is no device.
void PlayClip(const TAudioClip& clip);

}  // namespace ulvaren::tools
