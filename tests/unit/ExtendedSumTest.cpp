// SPDX-License-Identifier: MIT
// The hero's extended-precision steps: the sums an x87 makes, on any
// processor. The expected values are what 80-bit long doubles give.
#include "hero/ExtendedSum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ulvaren {
namespace {

// A jump from its first speed and a death animation from its start, step by
// step: where the sums land on or beside a half, the hero's pixel steps turn.
TEST(ExtendedSum, JumpAndDeathFollowTheExtendedSums)
{
    // Each chain starts at Start and adds Step again and again; Expected holds the value after
    // each addition, rounded back to double, so one wrong rounding shows at that step and every
    // step after it.
    struct Chain {
        const char* Name;
        double Start;
        TExtendedConstant Step;
        std::vector<double> Expected;
    };
    // The hex literals give the exact double bits to expect, so no decimal rounding can hide a
    // one-bit difference in the comparison.
    const Chain chains[] = {
        {"jump", -10.0, ExtendedGravity, {
        -0x1.2e66666666666p+3, -0x1.1ccccccccccccp+3, -0x1.0b33333333332p+3, -0x1.f333333333331p+2,
        -0x1.cfffffffffffep+2, -0x1.acccccccccccbp+2, -0x1.8999999999998p+2, -0x1.6666666666665p+2,
        -0x1.4333333333332p+2, -0x1.1ffffffffffffp+2, -0x1.f999999999998p+1, -0x1.b333333333332p+1,
        -0x1.6ccccccccccccp+1, -0x1.2666666666666p+1, -0x1.bffffffffffffp+0, -0x1.3333333333332p+0,
        -0x1.4cccccccccccap-1, -0x1.9999999999983p-4, 0x1.cccccccccccd2p-2, 0x1.0000000000001p+0,
        0x1.8cccccccccccep+0, 0x1.0cccccccccccdp+1, 0x1.5333333333333p+1, 0x1.9999999999999p+1,
        0x1.dffffffffffffp+1, 0x1.1333333333333p+2, 0x1.3666666666666p+2, 0x1.5999999999999p+2,
        0x1.7ccccccccccccp+2, 0x1.9ffffffffffffp+2, 0x1.c333333333332p+2, 0x1.e666666666665p+2,
        0x1.04cccccccccccp+3, 0x1.1666666666666p+3, 0x1.2800000000000p+3, 0x1.399999999999ap+3,
        0x1.4b33333333334p+3, 0x1.5cccccccccccep+3, 0x1.6e66666666668p+3, 0x1.8000000000002p+3,
        }},
        {"death", 0.0, ExtendedDeathStep, {
        0x1.eb851eb851eb8p-6, 0x1.eb851eb851eb8p-5, 0x1.70a3d70a3d70ap-4, 0x1.eb851eb851eb8p-4,
        0x1.3333333333333p-3, 0x1.70a3d70a3d70ap-3, 0x1.ae147ae147ae1p-3, 0x1.eb851eb851eb8p-3,
        0x1.147ae147ae148p-2, 0x1.3333333333334p-2, 0x1.51eb851eb8520p-2, 0x1.70a3d70a3d70cp-2,
        0x1.8f5c28f5c28f8p-2, 0x1.ae147ae147ae4p-2, 0x1.cccccccccccd0p-2, 0x1.eb851eb851ebcp-2,
        0x1.051eb851eb854p-1, 0x1.147ae147ae14ap-1, 0x1.23d70a3d70a40p-1, 0x1.3333333333336p-1,
        0x1.428f5c28f5c2cp-1, 0x1.51eb851eb8522p-1, 0x1.6147ae147ae18p-1, 0x1.70a3d70a3d70ep-1,
        0x1.8000000000004p-1, 0x1.8f5c28f5c28fap-1, 0x1.9eb851eb851f0p-1, 0x1.ae147ae147ae6p-1,
        0x1.bd70a3d70a3dcp-1, 0x1.cccccccccccd2p-1, 0x1.dc28f5c28f5c8p-1, 0x1.eb851eb851ebep-1,
        0x1.fae147ae147b4p-1, 0x1.051eb851eb855p+0, 0x1.0ccccccccccd0p+0, 0x1.147ae147ae14bp+0,
        0x1.1c28f5c28f5c6p+0, 0x1.23d70a3d70a41p+0, 0x1.2b851eb851ebcp+0, 0x1.3333333333337p+0,
        0x1.3ae147ae147b2p+0, 0x1.428f5c28f5c2dp+0, 0x1.4a3d70a3d70a8p+0, 0x1.51eb851eb8523p+0,
        0x1.599999999999ep+0, 0x1.6147ae147ae19p+0, 0x1.68f5c28f5c294p+0, 0x1.70a3d70a3d70fp+0,
        0x1.7851eb851eb8ap+0, 0x1.8000000000005p+0, 0x1.87ae147ae1480p+0, 0x1.8f5c28f5c28fbp+0,
        0x1.970a3d70a3d76p+0, 0x1.9eb851eb851f1p+0, 0x1.a66666666666cp+0, 0x1.ae147ae147ae7p+0,
        0x1.b5c28f5c28f62p+0, 0x1.bd70a3d70a3ddp+0, 0x1.c51eb851eb858p+0, 0x1.cccccccccccd3p+0,
        }},
    };
    // Each chain starts over from its own Start; value carries the previous rounded result into
    // the next sum, just as the hero's position does frame by frame.
    for (const Chain& chain : chains) {
        double value = chain.Start;
        for (std::size_t i = 0; i < chain.Expected.size(); ++i) {
            value = AddExtended(value, chain.Step);
            // ASSERT_EQ stops at the first mismatch, so the step number reported is the first one
            // where the sums drift, not a later consequence of it.
            ASSERT_EQ(value, chain.Expected[i]) << chain.Name << " step " << i + 1;
        }
    }
}

// Far larger, far smaller, cancelling and subnormal values.
TEST(ExtendedSum, ValuesFarFromTheStep)
{
    // One input with its expected sum against each of the two steps.
    struct Case {
        double Value;
        double WithGravity;
        double WithDeathStep;
    };
    // The rows cover values so large that either step vanishes in rounding, the smallest positive
    // subnormal, values beside the negated step where the sum cancels to a remainder far below the
    // step, and values near 2 to the power -70 that vanish beside the step.
    const Case cases[] = {
        {0x1.5af1d78b58c40p+66, 0x1.5af1d78b58c40p+66, 0x1.5af1d78b58c40p+66},
        {-0x1.5af1d78b58c40p+66, -0x1.5af1d78b58c40p+66, -0x1.5af1d78b58c40p+66},
        {0x0.0000000000001p-1022, 0x1.199999999999ap-1, 0x1.eb851eb851eb8p-6},
        {-0x1.199999999999ap-1, -0x1.9980000000000p-55, -0x1.0a3d70a3d70a4p-1},
        {-0x1.199999999999bp-1, -0x1.6660000000000p-53, -0x1.0a3d70a3d70a5p-1},
        {0x1.0000000000000p-70, 0x1.199999999999ap-1, 0x1.eb851eb851eb8p-6},
        {-0x1.0000000000000p-70, 0x1.199999999999ap-1, 0x1.eb851eb851eb8p-6},
        {-0x1.199999999999ap+0, -0x1.199999999999ap-1, -0x1.11eb851eb851fp+0},
        {0x1.8000000000000p+0, 0x1.0666666666666p+1, 0x1.87ae147ae147bp+0},
    };
    for (const Case& c : cases) {
        // Equality is exact; on failure the input is printed in hex so its bits can be read.
        EXPECT_EQ(AddExtended(c.Value, ExtendedGravity), c.WithGravity) << std::hexfloat << c.Value;
        EXPECT_EQ(AddExtended(c.Value, ExtendedDeathStep), c.WithDeathStep) << std::hexfloat << c.Value;
    }
    // Infinity and NaN must come back as infinity and NaN rather than as some finite value.
    EXPECT_TRUE(std::isinf(AddExtended(INFINITY, ExtendedGravity)));
    EXPECT_TRUE(std::isnan(AddExtended(NAN, ExtendedGravity)));
}

// Where the compiler's long double is the x87 format, it is the reference
// for values of every size and sign around the steps.
TEST(ExtendedSum, EqualsTheX87WhereThereIsOne)
{
    // A 64-bit mantissa is the x87 extended format, so the native sum can serve as the reference;
    // elsewhere the test is skipped, not failed.
    if constexpr (LDBL_MANT_DIG != 64) {
        GTEST_SKIP() << "long double is not the x87 format here";
    } else {
        // Pairs each emulated constant with the native long double literal it is checked against.
        struct Step {
            TExtendedConstant Emulated;
            long double Native;
        };
        const Step steps[] = {{ExtendedGravity, 0.55L}, {ExtendedDeathStep, 0.03L}};
        // A fixed seed makes every run draw the same 20000 values, so a failure repeats with the
        // same input.
        uint64_t state = 0x9e3779b97f4a7c15ULL;
        for (int i = 0; i < 20000; ++i) {
            // A 64-bit linear congruential step; unsigned overflow wraps modulo 2 to the power 64,
            // as the language defines.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 53 bits divided by 2 to the power 53 give a fraction in [0, 1) that fills a
            // double's mantissa.
            const double fraction = static_cast<double>(state >> 11) / 9007199254740992.0;
            // Bits from position 3 upward, taken modulo 80 and less 70, give an exponent from -70
            // to 9, so the magnitudes run from far below the steps to below 512.
            const int exponent = static_cast<int>((state >> 3) % 80) - 70;
            // Bit 0 picks the sign, so negative values, where sums can cancel, are drawn as often
            // as positive ones.
            const double value = (state & 1) != 0 ? -std::ldexp(fraction, exponent) : std::ldexp(fraction, exponent);
            for (const Step& step : steps) {
                // The reference: widen to long double, add the native step and round once back to
                // double, which AddExtended must match bit for bit.
                const auto native = static_cast<double>(static_cast<long double>(value) + step.Native);
                ASSERT_EQ(AddExtended(value, step.Emulated), native) << std::hexfloat << value;
            }
        }
    }
}

}  // namespace
}  // namespace ulvaren
