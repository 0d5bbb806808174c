// SPDX-License-Identifier: MIT
// What the window's client area has been given since it was last composed:
// the fills and stretches of the handlers, in order. Both backends keep the
// client area this way, so that a frame costs one copy of the frame buffer
// and the older operations that a new frame paints over are simply dropped.
#pragma once

#include "platform/Types.h"

#include <array>
#include <cstddef>

namespace ulvaren {

bool Contains(const TRect& outer, const TRect& inner);
bool IsEmpty(const TRect& r);
TRect Intersect(const TRect& a, const TRect& b);

class TClientOps {
public:
    struct Op {
        bool Stretch = false;  // a stretch of the backend's kept picture, else a fill
        TRect Rect;
        TColor Color = clBlack;
        friend bool operator==(const Op&, const Op&) = default;
    };
    static constexpr std::size_t MaxOps = 16;
    static constexpr std::size_t None = MaxOps;

    [[nodiscard]] std::size_t Count() const { return FCount; }
    [[nodiscard]] bool Full() const { return FCount == MaxOps; }
    [[nodiscard]] const Op& operator[](std::size_t index) const { return FOps[index]; }

    void Clear() { FCount = 0; }
    // The caller makes room first when Full().
    void Append(const Op& op) { FOps[FCount++] = op; }
    void DropBefore(std::size_t index);
    void Erase(std::size_t index);

    // The same operations in the same order.
    [[nodiscard]] bool SameAs(const TClientOps& other) const;

    // The last stretch, or None.
    [[nodiscard]] std::size_t LastStretch() const;
    // Whether a stretch into dest, together with the fills from firstOp on,
    // leaves no pixel of client uncovered: then nothing before firstOp shows.
    [[nodiscard]] bool Covers(const TRect& dest, std::size_t firstOp, const TRect& client) const;

private:
    std::array<Op, MaxOps> FOps{};
    std::size_t FCount = 0;
};

}  // namespace ulvaren
