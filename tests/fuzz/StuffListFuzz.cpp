// SPDX-License-Identifier: MIT
// The stuff list parser on any bytes: the names fill the array up to its
// capacity and no further, agree with the plain split, and hold no separator.
#include "FuzzSupport.h"

#include "graphics/StuffListFile.h"
#include "platform/Errors.h"

#include <array>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace ulvaren;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> names = SplitStuffList(bytes);
    // The smaller of the game's two name arrays, so both outcomes are met.
    std::array<std::string, 50> items;
    int count = -1;
    try {
        count = ParseStuffList(bytes, items.data(), static_cast<int>(items.size()));
    } catch (const ERangeError&) {
        if (names.size() <= items.size()) {
            fuzz::Broken("a list that fits raised the range error");
        }
        count = static_cast<int>(items.size());
    }
    if (names.size() <= items.size() && static_cast<std::size_t>(count) != names.size()) {
        fuzz::Broken("parse and split disagree on the count");
    }
    for (int i = 0; i < count; ++i) {
        const std::string& name = items[static_cast<std::size_t>(i)];
        if (name != names[static_cast<std::size_t>(i)] || name.empty() ||
            name.find_first_of(" \r\n") != std::string::npos) {
            fuzz::Broken("a name is not what the split gives");
        }
        const std::string shown = PrintableName(name);
        if ((ControlByteIn(name) >= 0) != (shown != name) || ControlByteIn(shown) >= 0) {
            fuzz::Broken("a control byte reached a message");
        }
    }
    return 0;
}
