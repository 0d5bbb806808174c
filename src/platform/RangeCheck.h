// SPDX-License-Identifier: MIT
// Guarded integer arithmetic and arrays with declared bounds: a value that does
// not fit, or an index outside the bounds, raises the range error instead of
// wrapping around or touching memory it must not.
#pragma once

#include "platform/Errors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace ulvaren {

// Narrows a wide intermediate result into T, raising the range error when it
// does not fit. Callers form sums and products in int64_t first.
template <typename T>
constexpr T RangeCheck(int64_t value)
{
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        throw ERangeError();
    }
    return static_cast<T>(value);
}

// An array indexed Low to High inclusive, every access bounds-checked.
template <typename T, int Low, int High>
class TArray {
    static_assert(Low <= High);

public:
    static constexpr int Lo = Low;
    static constexpr int Hi = High;
    static constexpr std::size_t Count = static_cast<std::size_t>(High - Low + 1);

    T& operator[](int64_t index)
    {
        Check(index);
        return FItems[static_cast<std::size_t>(index - Low)];
    }
    const T& operator[](int64_t index) const
    {
        Check(index);
        return FItems[static_cast<std::size_t>(index - Low)];
    }

    void Fill(const T& value) { FItems.fill(value); }
    T* data() { return FItems.data(); }
    const T* data() const { return FItems.data(); }
    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    static constexpr std::size_t size() { return Count; }

private:
    static void Check(int64_t index)
    {
        if (index < Low || index > High) {
            throw ERangeError();
        }
    }

    std::array<T, Count> FItems{};
};

}  // namespace ulvaren
