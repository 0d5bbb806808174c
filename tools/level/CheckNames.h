// SPDX-License-Identifier: MIT
// Names in the check's findings: the files of one fault in a line, and list
// names that lead out of the game folder.
#pragma once

#include <string>
#include <vector>

namespace ulvaren::tools {

// Names of one fault, in a line: all of a few, the first and last of many.
std::string NamesInALine(const std::vector<std::string>& names);

// A name from a list that leaves the game folder: from the root, or up
// past the sprite folder and the game folder with "..".
bool LeadsOutside(const std::string& name);

}  // namespace ulvaren::tools
