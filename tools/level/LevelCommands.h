// SPDX-License-Identifier: MIT
// The commands of ulvaren-level, callable in-process by the tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ulvaren::tools {

// Runs ulvaren-level with args (the words after the program name). Returns
// the exit status: 0 done (check: no error found), 1 a fault in the data
// (check: an error found), 2 a wrong command line.
int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ulvaren::tools
