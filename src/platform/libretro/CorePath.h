// SPDX-License-Identifier: MIT
// Where the core's own shared library file lies, so that it can find the
// bundled episode beside it or where an installation puts it.
#pragma once

#include <string>

namespace ulvaren {

// The full path of the shared library this function is part of; empty when
// the system cannot tell.
std::string CoreLibraryPath();

}  // namespace ulvaren
