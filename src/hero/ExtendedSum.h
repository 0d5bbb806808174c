// SPDX-License-Identifier: MIT
// The hero's jump and death steps add a constant held in extended precision
// (a 64-bit significand) to a double, round the sum there, and store it back
// as a double. Those two roundings decide where a jump's pixel steps fall,
// so they are made here in integers, the same on every processor: a long
// double is 80 bits on x86, 128 on s390x and arm64, and a plain double on
// 32-bit ARM.
#pragma once

#include <cstdint>

namespace ulvaren {

// Significand * 2^Exponent, the significand's top bit set.
struct TExtendedConstant {
    uint64_t Significand;
    int Exponent;
};

// 0.55 and 0.03 in extended precision.
inline constexpr TExtendedConstant ExtendedGravity{0x8ccccccccccccccdULL, -64};
inline constexpr TExtendedConstant ExtendedDeathStep{0xf5c28f5c28f5c28fULL, -69};

// value + step rounded to nearest-even to 64 significant bits, then to a
// double. A value that is not finite is returned as it is; a result beyond
// the range of normal doubles is not made exactly.
double AddExtended(double value, TExtendedConstant step);

}  // namespace ulvaren
