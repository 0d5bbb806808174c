// SPDX-License-Identifier: MIT
// A strict little JSON reader for checking trace lines: enough to prove a
// line is valid JSON and to look at its members in order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ulvaren::test {

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind Type = Kind::Null;
    bool Bool = false;
    double Number = 0;
    std::string Text;  // the string, or the number as written
    std::vector<Json> Items;
    std::vector<std::pair<std::string, Json>> Members;  // in the order written

    // Made in MiniJson.cpp: with libstdc++, clang cannot make the pairs of
    // Members while a constructor of Json is still to be generated here.
    Json();

    // Defined below, where Json is complete.
    const Json& operator[](std::string_view key) const;
    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] int64_t Int() const { return static_cast<int64_t>(Number); }
};

inline const Json& Json::operator[](std::string_view key) const
{
    for (const auto& [name, value] : Members) {
        if (name == key) {
            return value;
        }
    }
    throw std::out_of_range("no member " + std::string(key));
}

inline bool Json::Has(std::string_view key) const
{
    for (const auto& member : Members) {
        if (member.first == key) {
            return true;
        }
    }
    return false;
}

// Raises std::runtime_error on anything that is not one JSON value.
Json ParseJson(std::string_view text);

}  // namespace ulvaren::test
