// SPDX-License-Identifier: MIT
// The backend for a libretro frontend.
#include "platform/libretro/LibretroHost.h"

#include "platform/Bitmap.h"

#include <algorithm>

namespace ulvaren {

LibretroHost::LibretroHost(LibretroHostOptions options) : FOptions(std::move(options))
{
    // SetScale stores the clamped scale before sizing FPicture, so the buffer matches the scale in
    // effect.
    SetScale(FOptions.Scale);
}

TWindowSettings LibretroHost::WindowSettings() const
{
    TWindowSettings settings;
    // Only Scale is carried over; IntegerScale and Fullscreen keep their defaults of false.
    settings.Scale = FOptions.Scale;
    return settings;
}

void LibretroHost::SetScale(int scale)
{
    FOptions.Scale = std::max(scale, 1);
    // Every pixel is reset to 0, black, and any earlier picture is lost.
    FPicture.assign(static_cast<std::size_t>(ClientWidth()) * static_cast<std::size_t>(ClientHeight()), 0);
}

void LibretroHost::FillClientRect(const TRect& rect, TColor color)
{
    // Repacks TColor's 0x00BBGGRR into 0x00RRGGBB: RGBColor(255, 0, 0), stored as 0x0000FF,
    // becomes 0xFF0000.
    const uint32_t pixel = (static_cast<uint32_t>(RedOf(color)) << 16) | (static_cast<uint32_t>(GreenOf(color)) << 8) |
                           BlueOf(color);
    const int width = ClientWidth();
    const int left = std::clamp(rect.Left, 0, width);
    // Clamping right into [left, width] turns an inverted or off-screen rectangle into an empty
    // range; top and bottom are clamped the same way.
    const int right = std::clamp(rect.Right, left, width);
    const int top = std::clamp(rect.Top, 0, ClientHeight());
    const int bottom = std::clamp(rect.Bottom, top, ClientHeight());
    for (int y = top; y < bottom; ++y) {
        // Rows lie width pixels apart in FPicture.
        const auto row = FPicture.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::fill(row + left, row + right, pixel);
    }
}

void LibretroHost::StretchToClient(const TRect& dest, const TBitmap& source)
{
    // Returning early keeps ScanLine(0) from being asked of an empty bitmap.
    if (source.Width() == 0 || source.Height() == 0) {
        return;
    }
    const SourcePicture from{source.ScanLine(0), source.Width(), source.Height(), source.RowBytes()};
    // FPicture is passed to the scaler as raw bytes, with Pitch() bytes between rows.
    const DestinationBuffer to{reinterpret_cast<uint8_t*>(FPicture.data()), ClientWidth(), ClientHeight(),
                               static_cast<std::ptrdiff_t>(Pitch())};
    FScaler.Stretch(from, to, dest, PixelLayout{});
}

void LibretroHost::ShowMessage(const std::string& text)
{
    // Without a handler the message is dropped.
    if (FOptions.OnMessage) {
        FOptions.OnMessage(text);
    }
}

}  // namespace ulvaren
