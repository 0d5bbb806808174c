// SPDX-License-Identifier: MIT
// The core's own file, asked of the dynamic loader.
#include "platform/libretro/CorePath.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace ulvaren {

std::string CoreLibraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CoreLibraryPath), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : path.string();
}

}  // namespace ulvaren
