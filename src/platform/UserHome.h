// SPDX-License-Identifier: MIT
// The player's home folder when the environment does not say: from the user
// database, as a login would set HOME.
#pragma once

#include <string>

namespace ulvaren {

// $HOME when it is set and not empty, else the home folder the user database
// names for this user; "" when neither names one (and always on Windows,
// whose folders come from the shell).
std::string HomeFolder(const char* home);

}  // namespace ulvaren
