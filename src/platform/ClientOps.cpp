// SPDX-License-Identifier: MIT
// The client area's pending operations.
#include "platform/ClientOps.h"

#include <algorithm>

namespace ulvaren {

bool Contains(const TRect& outer, const TRect& inner)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

bool IsEmpty(const TRect& r)
{
    return r.Left >= r.Right || r.Top >= r.Bottom;
}

TRect Intersect(const TRect& a, const TRect& b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

// Moves the operations from index up to FCount to the front, dropping the first index of them;
// index must not exceed FCount. With 5 operations and index 2, the old operations 2 to 4 become 0
// to 2 and the count becomes 3.
void TClientOps::DropBefore(std::size_t index)
{
    std::move(FOps.begin() + static_cast<std::ptrdiff_t>(index), FOps.begin() + static_cast<std::ptrdiff_t>(FCount),
              FOps.begin());
    FCount -= index;
}

// Closes the gap left by the operation at index, keeping the order of the rest.
void TClientOps::Erase(std::size_t index)
{
    std::move(FOps.begin() + static_cast<std::ptrdiff_t>(index + 1), FOps.begin() + static_cast<std::ptrdiff_t>(FCount),
              FOps.begin() + static_cast<std::ptrdiff_t>(index));
    --FCount;
}

bool TClientOps::SameAs(const TClientOps& other) const
{
    return FCount == other.FCount && std::equal(FOps.begin(), FOps.begin() + static_cast<std::ptrdiff_t>(FCount),
                                                other.FOps.begin());
}

std::size_t TClientOps::LastStretch() const
{
    // The search runs from the end so that the newest stretch is found. None equals MaxOps, which
    // no stored index reaches.
    for (std::size_t i = FCount; i > 0; --i) {
        if (FOps[i - 1].Stretch) {
            return i - 1;
        }
    }
    return None;
}

bool TClientOps::Covers(const TRect& dest, std::size_t firstOp, const TRect& client) const
{
    const TRect clipped = Intersect(dest, client);
    // A stretch lying wholly outside the client covers it only when the client itself is empty.
    if (IsEmpty(clipped)) {
        return IsEmpty(client);
    }
    // The client outside the stretch is split into bands above, below, left and right of it. Each
    // band that is not empty must lie within one single fill from firstOp on; a band covered only
    // by several fills together counts as uncovered.
    const std::array<TRect, 4> rest{TRect{client.Left, client.Top, client.Right, clipped.Top},
                                    TRect{client.Left, clipped.Bottom, client.Right, client.Bottom},
                                    TRect{client.Left, clipped.Top, clipped.Left, clipped.Bottom},
                                    TRect{clipped.Right, clipped.Top, client.Right, clipped.Bottom}};
    return std::all_of(rest.begin(), rest.end(), [&](const TRect& piece) {
        if (IsEmpty(piece)) {
            return true;
        }
        for (std::size_t i = firstOp; i < FCount; ++i) {
            if (!FOps[i].Stretch && Contains(FOps[i].Rect, piece)) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace ulvaren
