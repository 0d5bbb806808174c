// SPDX-License-Identifier: MIT
// The home folder from the user database.
#include "platform/UserHome.h"

#include <array>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace ulvaren {

std::string HomeFolder(const char* home)
{
    if (home != nullptr && *home != '\0') {
        return home;
    }
#ifndef _WIN32
    // Looked up only when wanted: the environment usually says.
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
#endif
    return {};
}

}  // namespace ulvaren
