// SPDX-License-Identifier: MIT
// A build without the desktop backend has no sound output to play through.
#include "SoundCommands.h"

#include "ToolMain.h"

namespace ulvaren::tools {

void PlayClip(const TAudioClip&)
{
    throw ToolError("no sound device: this build has no sound output");
}

}  // namespace ulvaren::tools
