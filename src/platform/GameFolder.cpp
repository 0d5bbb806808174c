// SPDX-License-Identifier: MIT
#include "platform/GameFolder.h"

#include <filesystem>
#include <system_error>

namespace ulvaren {

std::string InstalledGameExeName(const std::string& exePath, const std::string& dataFromExe)
{
    if (dataFromExe.empty()) {
        return exePath;
    }
    const std::filesystem::path exe(exePath);
    // lexically_normal folds "..": an executable in /usr/bin with "../share/game" gives
    // /usr/share/game.
    const std::filesystem::path data = (exe.parent_path() / dataFromExe).lexically_normal();
    std::error_code error;
    // The error_code overload does not throw; a failed query counts as no directory and keeps
    // exePath.
    if (!std::filesystem::is_directory(data, error)) {
        return exePath;
    }
    // Only the folder is checked; no executable need exist at this path.
    return (data / exe.filename()).string();
}

}  // namespace ulvaren
