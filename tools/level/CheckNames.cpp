// SPDX-License-Identifier: MIT
// Names in the check's findings.
#include "CheckNames.h"

#include <algorithm>

namespace ulvaren::tools {

// Names of one fault, in a line: all of a few, the first and last of many.
std::string NamesInALine(const std::vector<std::string>& names)
{
    if (names.size() <= 3) {
        std::string all;
        for (const std::string& name : names) {
            all += (all.empty() ? "" : ", ") + name;
        }
        return all;
    }
    return names.front() + " ... " + names.back();
}

// A name from a list that leaves the game folder: from the root, or up
// past the sprite folder and the game folder with "..".
bool LeadsOutside(const std::string& name)
{
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) {
        return true;
    }
    int depth = 1;  // the sprite folder is one below the game folder
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) {
                return true;
            }
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace ulvaren::tools
