// Enlarging the frame buffer into a screen buffer.
#include "platform/FrameScaler.h"

#include "platform/ClientOps.h"

#include <cstring>

namespace ulvaren {

namespace {

// The source pixel under the centre of destination pixel d: the sampling a
// graphics card's nearest filter does, so both ways of presenting agree.
int SourceIndex(int d, int sourceSize, int destinationSize)
{
    // Computed in int64_t so that 2·d·size cannot overflow. For 320 source pixels over 640: d=0
    // gives 320/1280=0, d=1 gives 960/1280=0, d=2 gives 1600/1280=1, so each source pixel covers
    // two destination pixels.
    return static_cast<int>((2 * static_cast<int64_t>(d) + 1) * sourceSize / (2 * static_cast<int64_t>(destinationSize)));
}

uint32_t Pack(const uint8_t* bgr, const PixelLayout& layout)
{
    // Source bytes run blue, green, red, so bgr[2] is red. Opaque is OR-ed into every pixel.
    return layout.Opaque | (static_cast<uint32_t>(bgr[2]) << layout.RedShift) |
           (static_cast<uint32_t>(bgr[1]) << layout.GreenShift) | (static_cast<uint32_t>(bgr[0]) << layout.BlueShift);
}

}  // namespace

void FrameScaler::MakeColumns(int sourceWidth, int rectWidth, int firstColumn, int columns)
{
    // The table is rebuilt only when the source width, rect width, first column or column count
    // differs from the last build.
    if (sourceWidth == FSourceWidth && rectWidth == FRectWidth && firstColumn == FFirstColumn &&
        FColumns.size() == static_cast<std::size_t>(columns)) {
        return;
    }
    FColumns.resize(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        FColumns[static_cast<std::size_t>(i)] = static_cast<uint32_t>(SourceIndex(firstColumn + i, sourceWidth, rectWidth));
    }
    FSourceWidth = sourceWidth;
    FRectWidth = rectWidth;
    FFirstColumn = firstColumn;
}

void FrameScaler::Stretch(const SourcePicture& source, const DestinationBuffer& destination, const TRect& rect,
                          const PixelLayout& layout)
{
    // rect is clipped to the buffer; only the visible part is written.
    const TRect visible = Intersect(rect, TRect{0, 0, destination.Width, destination.Height});
    if (source.Width <= 0 || source.Height <= 0 || IsEmpty(visible)) {
        return;
    }
    // This is the offset into rect of the first visible column, so the table starts there:
    // rect.Left of -10 with visible.Left of 0 gives 10.
    const int firstColumn = visible.Left - rect.Left;
    const int columns = visible.Width();
    // The window's own size: two pixels a source pixel, no table needed.
    const bool doubled = rect.Width() == 2 * source.Width && columns == rect.Width();
    // The doubled path needs the whole of rect to be visible, so visible.Left equals rect.Left.
    // FColumns is neither built nor read on that path.
    if (!doubled) {
        MakeColumns(source.Width, rect.Width(), firstColumn, columns);
    }
    // Each destination pixel takes 4 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * 4;
    int previousRow = -1;
    const uint8_t* previousOut = nullptr;
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        uint8_t* outBytes = destination.Pixels + static_cast<std::ptrdiff_t>(y) * destination.Pitch +
                            static_cast<std::ptrdiff_t>(visible.Left) * 4;
        const int sourceRow = SourceIndex(y - rect.Top, source.Height, rect.Height());
        // Destination rows that map to the same source row are copied from the row just written.
        // When doubling height, every second row is a memcpy.
        if (sourceRow == previousRow) {
            std::memcpy(outBytes, previousOut, rowBytes);
            continue;
        }
        const uint8_t* in = source.Pixels + static_cast<std::ptrdiff_t>(sourceRow) * source.Pitch;
        auto* out = reinterpret_cast<uint32_t*>(outBytes);
        if (doubled) {
            // This writes 2·source.Width pixels, which equals columns here.
            for (int x = 0; x < source.Width; ++x, in += 3) {
                const uint32_t pixel = Pack(in, layout);
                out[2 * x] = pixel;
                out[2 * x + 1] = pixel;
            }
        } else {
            // After MakeColumns, FColumns holds exactly columns entries, one for each visible
            // destination column.
            for (std::size_t i = 0; i < FColumns.size(); ++i) {
                out[i] = Pack(in + static_cast<std::ptrdiff_t>(FColumns[i]) * 3, layout);
            }
        }
        previousRow = sourceRow;
        previousOut = outBytes;
    }
}

}  // namespace ulvaren
