// Nearest-neighbour enlargement of a 24-bit picture (blue, green, red bytes)
// straight into a 32-bit screen buffer of any channel order, in one pass: each
// destination row that repeats a source row is copied from the row above
// instead of being converted again. Knows nothing of any window system, so a
// backend that holds its screen in memory can use it and a test can check it.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulvaren {

// Where the three 8-bit channels sit in a 32-bit pixel, and the bits set in
// every pixel (an opaque alpha channel, if the format has one).
struct PixelLayout {
    int RedShift = 16;
    int GreenShift = 8;
    int BlueShift = 0;
    uint32_t Opaque = 0;
};

struct SourcePicture {
    const uint8_t* Pixels = nullptr;  // top row first
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Pitch = 0;  // bytes from one row to the next
};

struct DestinationBuffer {
    uint8_t* Pixels = nullptr;  // the pixel at (0, 0) of the buffer
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Pitch = 0;
};

class FrameScaler {
public:
    // Stretches the whole of source over rect of destination (right and bottom
    // exclusive); what of rect lies outside the buffer is left out, and the
    // rest of the buffer is not touched. Each destination pixel shows the
    // source pixel under its centre. The column table is kept between calls
    // and made again only when the sizes change.
    void Stretch(const SourcePicture& source, const DestinationBuffer& destination, const TRect& rect,
                 const PixelLayout& layout);

private:
    void MakeColumns(int sourceWidth, int rectWidth, int firstColumn, int columns);

    std::vector<uint32_t> FColumns;  // the source column under each written destination column
    int FSourceWidth = -1;
    int FRectWidth = -1;
    int FFirstColumn = -1;
};

}  // namespace ulvaren
