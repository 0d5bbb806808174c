// SPDX-License-Identifier: MIT
// The client area in memory: fills with the device context's brush, the frame
// enlarged by GDI's stretch copy of a device-independent bitmap, pixels
// repeated and never blended.
#include "platform/Bitmap.h"
#include "platform/win32/Win32HostImpl.h"

#include <algorithm>
#include <cstring>

namespace ulvaren {

void BackBuffer::Fit(HWND window, int width, int height)
{
    // The size is remembered even when making the buffer fails, yet a null FDc makes the next call
    // with that size try again.
    if (FDc && width == FWidth && height == FHeight) {
        return;
    }
    if (FDc) {
        // The first bitmap is selected back in before the old one is freed, since a bitmap still
        // selected into a DC cannot be deleted.
        SelectObject(FDc.get(), FOriginal);
    }
    FBitmap.reset();
    FDc.reset();
    HDC screen = GetDC(window);
    FDc.reset(CreateCompatibleDC(screen));
    // A zero size is raised to 1, which keeps the bitmap request valid for a client area that has
    // no size.
    FBitmap.reset(CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1)));
    ReleaseDC(window, screen);
    FWidth = width;
    FHeight = height;
    if (!FDc || !FBitmap) {
        FDc.reset();
        FBitmap.reset();
        return;
    }
    FOriginal = SelectObject(FDc.get(), FBitmap.get());
    // COLORONCOLOR drops or repeats whole pixels when stretching instead of blending them.
    SetStretchBltMode(FDc.get(), COLORONCOLOR);
    // A new buffer starts black and, through Fill, dirty, so it gets presented.
    Fill(TRect{0, 0, width, height}, clBlack);
}

void BackBuffer::Fill(const TRect& rect, TColor color)
{
    if (!FDc) {
        return;
    }
    // The colour's bytes are laid out as the system's own colour value.
    SetDCBrushColor(FDc.get(), static_cast<COLORREF>(color));
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    FillRect(FDc.get(), &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    FDirty = true;
}

void BackBuffer::Stretch(const TRect& dest, const TBitmap& source)
{
    if (!FDc || source.Width() <= 0 || source.Height() <= 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = source.Width();
    info.bmiHeader.biHeight = -source.Height();  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const std::size_t rowBytes = static_cast<std::size_t>(source.RowBytes());
    // Rounds the row up to a multiple of 4 bytes: width 5 at 3 bytes a pixel gives 15 bytes, so
    // the stride is 16.
    const std::size_t stride = (rowBytes + 3) & ~std::size_t{3};
    const uint8_t* pixels = source.Pixels().data();
    if (stride != rowBytes) {
        FPadded.resize(stride * static_cast<std::size_t>(source.Height()));
        for (int y = 0; y < source.Height(); ++y) {
            std::memcpy(FPadded.data() + stride * static_cast<std::size_t>(y), source.ScanLine(y), rowBytes);
        }
        pixels = FPadded.data();
    }
    StretchDIBits(FDc.get(), dest.Left, dest.Top, dest.Width(), dest.Height(), 0, 0, source.Width(),
                  source.Height(), pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    FDirty = true;
}

void BackBuffer::CopyTo(HDC target) const
{
    if (FDc) {
        // Copies the whole buffer from the origin. Dirty stays as it is, so the caller clears it
        // with Presented.
        BitBlt(target, 0, 0, FWidth, FHeight, FDc.get(), 0, 0, SRCCOPY);
    }
}

}  // namespace ulvaren
