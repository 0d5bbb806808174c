// SPDX-License-Identifier: MIT
#include "BenchWindow.h"

#include "platform/win32/Win32Host.h"

namespace ulvaren::bench {

BenchWindow OpenBenchWindow()
{
    // This backend's present path is a fixed name rather than one asked of the host.
    return BenchWindow{Win32Host::Create(), "GDI StretchDIBits"};
}

}  // namespace ulvaren::bench
