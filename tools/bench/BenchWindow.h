// SPDX-License-Identifier: MIT
// The windowed backend the tool measures: the desktop's on Linux, the
// system's own window on Windows.
#pragma once

#include "platform/Host.h"

#include <memory>
#include <string>

namespace ulvaren::bench {

struct BenchWindow {
    std::unique_ptr<IHost> Host;
    std::string PresentPath;  // how frames reach the screen
};

// Raises the backend's error (an Exception) when there is no window to be had.
BenchWindow OpenBenchWindow();

}  // namespace ulvaren::bench
