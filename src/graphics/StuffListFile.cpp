// SPDX-License-Identifier: MIT
// Splitting a stuff list into its names.
#include "graphics/StuffListFile.h"

#include "platform/Errors.h"

namespace ulvaren {

namespace {

// Only space, carriage return and line feed split names, so a tab stays inside a name.
constexpr bool IsSeparator(uint8_t b) { return b == 0x20 || b == 0x0D || b == 0x0A; }

// Appends the ISO 8859-1 character b in UTF-8.
void AppendLatin1(std::string& s, uint8_t b)
{
    // Bytes below 0x80 are the same in UTF-8; byte 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
    // 0xA9.
    if (b < 0x80) {
        s.push_back(static_cast<char>(b));
    } else {
        s.push_back(static_cast<char>(0xC0 | (b >> 6)));
        s.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
}

// Calls store(name) for each name of the list, in order.
template <typename Store>
void ForEachName(std::string_view bytes, Store&& store)
{
    std::string name;
    for (const char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (IsSeparator(b)) {
            // Skipping an empty name is what turns a run of separators into a single break.
            if (!name.empty()) {
                store(std::move(name));
                name.clear();
            }
        } else {
            AppendLatin1(name, b);
        }
    }
    // The last name needs no separator after it.
    if (!name.empty()) {
        store(std::move(name));
    }
}

constexpr bool IsControl(uint8_t b) { return b < 0x20 || b == 0x7F; }

}  // namespace

int ControlByteIn(std::string_view name)
{
    for (const char c : name) {
        const auto b = static_cast<uint8_t>(c);
        if (IsControl(b)) {
            // The byte value is 0 to 31 or 127, so any result of 0 or more means one was found.
            return b;
        }
    }
    return -1;
}

std::string PrintableName(std::string_view name)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto b = static_cast<uint8_t>(c);
        // Byte 0x09 becomes \x09: its high nibble picks '0' and its low nibble picks '9'.
        if (IsControl(b)) {
            out += "\\x";
            out.push_back(Hex[b >> 4]);
            out.push_back(Hex[b & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string> SplitStuffList(std::string_view bytes)
{
    std::vector<std::string> names;
    ForEachName(bytes, [&names](std::string&& name) { names.push_back(std::move(name)); });
    return names;
}

int ParseStuffList(std::string_view bytes, std::string* items, int capacity)
{
    int count = 0;
    ForEachName(bytes, [&](std::string&& name) {
        // The check comes before the store, so a list of exactly capacity names succeeds.
        if (count >= capacity) {
            throw ERangeError();
        }
        items[count] = std::move(name);
        ++count;
    });
    return count;
}

}  // namespace ulvaren
