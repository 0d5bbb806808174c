// SPDX-License-Identifier: MIT
// How a fuzz target fails.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace ulvaren::fuzz {

void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace ulvaren::fuzz
