// SPDX-License-Identifier: MIT
// The extended-precision sum in 128-bit integers of two 64-bit halves, as
// 32-bit processors have no wider integer.
#include "hero/ExtendedSum.h"

#include <cmath>

namespace ulvaren {

namespace {

struct TWide {
    uint64_t Hi = 0;
    uint64_t Lo = 0;
};

// bits (0 to 63) of a 64-bit value moved up into a 128-bit one.
TWide ShiftUp(uint64_t value, int bits)
{
    if (bits == 0) {
        return {0, value};
    }
    return {value >> (64 - bits), value << bits};
}

TWide Add(TWide a, TWide b)
{
    const uint64_t lo = a.Lo + b.Lo;
    return {a.Hi + b.Hi + (lo < a.Lo ? 1 : 0), lo};
}

// a - b, a not less than b.
TWide Subtract(TWide a, TWide b)
{
    return {a.Hi - b.Hi - (a.Lo < b.Lo ? 1 : 0), a.Lo - b.Lo};
}

bool Less(TWide a, TWide b)
{
    return a.Hi < b.Hi || (a.Hi == b.Hi && a.Lo < b.Lo);
}

int TopBit(uint64_t value)
{
    int bit = -1;
    while (value != 0) {
        value >>= 1;
        ++bit;
    }
    return bit;
}

// The significand kept to at most `keep` bits, rounded to nearest-even; the
// bits dropped come out in `dropped`. `sticky` says that something nonzero
// lay below the lowest bit of value.
uint64_t RoundBits(TWide value, int keep, bool sticky, int& dropped)
{
    const int top = value.Hi != 0 ? 64 + TopBit(value.Hi) : TopBit(value.Lo);
    dropped = top + 1 > keep ? top + 1 - keep : 0;
    if (dropped == 0) {
        return value.Lo;
    }
    // The kept part, and the dropped part compared with its half.
    uint64_t kept = 0;
    bool above = false;
    bool half = false;
    const int k = dropped;
    if (k < 64) {
        kept = (value.Lo >> k) | (value.Hi << (64 - k));
        const uint64_t rest = value.Lo & ((uint64_t{1} << k) - 1);
        const uint64_t middle = uint64_t{1} << (k - 1);
        half = rest == middle;
        above = rest > middle;
    } else {
        kept = value.Hi >> (k - 64);
        const uint64_t restHi = k == 64 ? 0 : value.Hi & ((uint64_t{1} << (k - 64)) - 1);
        const TWide rest{restHi, value.Lo};
        const TWide middle = k == 64 ? TWide{0, uint64_t{1} << 63} : TWide{uint64_t{1} << (k - 65), 0};
        half = rest.Hi == middle.Hi && rest.Lo == middle.Lo;
        above = Less(middle, rest);
    }
    if (above || (half && (sticky || (kept & 1) != 0))) {
        ++kept;
        if (TopBit(kept) + 1 > keep) {
            kept >>= 1;
            ++dropped;
        }
    }
    return kept;
}

double Compose(bool negative, TWide magnitude, bool sticky, int exponent)
{
    if (magnitude.Hi == 0 && magnitude.Lo == 0) {
        return 0.0;
    }
    int first = 0;
    const uint64_t extended = RoundBits(magnitude, 64, sticky, first);
    int second = 0;
    const uint64_t rounded = RoundBits({0, extended}, 53, false, second);
    const double result = std::ldexp(static_cast<double>(rounded), exponent + first + second);
    return negative ? -result : result;
}

}  // namespace

double AddExtended(double value, TExtendedConstant step)
{
    if (!std::isfinite(value)) {
        return value;
    }
    if (value == 0.0) {
        return Compose(false, {0, step.Significand}, false, step.Exponent);
    }
    // value = significand * 2^exponent with the significand's top bit set,
    // as the step's.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto significand = static_cast<uint64_t>(std::ldexp(fraction, 64));
    exponent -= 64;
    const bool negative = value < 0;

    // The larger above, moved up 62 bits so that the smaller keeps 62 of its
    // bits below the larger's; what the smaller loses beyond is sticky.
    const bool valueLarger =
        exponent > step.Exponent || (exponent == step.Exponent && significand >= step.Significand);
    const TExtendedConstant large = valueLarger ? TExtendedConstant{significand, exponent} : step;
    const TExtendedConstant small = valueLarger ? step : TExtendedConstant{significand, exponent};
    const int gap = large.Exponent - small.Exponent;
    const TWide top = ShiftUp(large.Significand, 62);
    TWide below;
    bool sticky = false;
    if (gap <= 62) {
        below = ShiftUp(small.Significand, 62 - gap);
    } else if (gap - 62 < 64) {
        const int shift = gap - 62;
        below = {0, small.Significand >> shift};
        sticky = (small.Significand & ((uint64_t{1} << shift) - 1)) != 0;
    } else {
        sticky = true;
    }
    // The step is positive: a negative value is subtracted from it, or it from
    // the value, whichever is larger.
    TWide sum;
    if (!negative) {
        sum = Add(top, below);
    } else {
        sum = Subtract(top, below);
        if (sticky) {
            // The true difference lies a fraction below: one less, plus a fraction.
            sum = Subtract(sum, {0, 1});
        }
    }
    return Compose(valueLarger && negative, sum, sticky, large.Exponent - 62);
}

}  // namespace ulvaren
