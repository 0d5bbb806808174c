// SPDX-License-Identifier: MIT
// The replay script parser on any text: a fault is a script error naming a
// line of the script; the commands it gives carry counts within bounds.
#include "FuzzSupport.h"

#include "Script.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace ulvaren;
    // Read whole from memory: the stream reader differs only in where its
    // lines come from, and a stream per input costs more than the parse.
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<int>(std::count(data, data + size, '\n')) + 1;
    try {
        for (const replay::TCommand& c : replay::ParseScript(in)) {
            if (c.Line < 1 || c.Line > lines || c.Count < 0 || c.Count > replay::MaxCount) {
                fuzz::Broken("a command out of bounds");
            }
        }
    } catch (const replay::EScriptError& error) {
        if (error.Line() < 1 || error.Line() > lines) {
            fuzz::Broken("a fault on a line the script does not have");
        }
    }
    return 0;
}
