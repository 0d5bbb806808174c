// SPDX-License-Identifier: MIT
#include "BenchWindow.h"

#include "platform/sdl/SdlHost.h"

namespace ulvaren::bench {

// The present path is read before the host is moved into the result, since the moved-from pointer
// would be null afterwards.
BenchWindow OpenBenchWindow()
{
    std::unique_ptr<SdlHost> host = SdlHost::Create();
    std::string path = host->PresentPathName();
    return BenchWindow{std::move(host), std::move(path)};
}

}  // namespace ulvaren::bench
