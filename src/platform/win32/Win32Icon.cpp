// SPDX-License-Identifier: MIT
// The window's icon from the game's own icon picture: 32-bit pixels with
// their alpha, which is what the system draws icons from.
#include "platform/win32/Win32HostImpl.h"

#include <cstring>

namespace ulvaren {

namespace {

IconPtr MakeIcon(const TWindowIcon& icon)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = icon.Size;
    header.bV5Height = -icon.Size;  // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    GdiObjectPtr colour(CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                         nullptr, 0));
    ReleaseDC(nullptr, screen);
    // The alpha says what shows; the mask is there because the system asks
    // for one.
    GdiObjectPtr mask(CreateBitmap(icon.Size, icon.Size, 1, 1, nullptr));
    if (!colour || !mask || bits == nullptr) {
        return nullptr;
    }
    // 0xAARRGGBB in memory is the section's blue, green, red, alpha.
    std::memcpy(bits, icon.Argb.data(), icon.Argb.size() * sizeof(uint32_t));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = static_cast<HBITMAP>(mask.get());
    info.hbmColor = static_cast<HBITMAP>(colour.get());
    return IconPtr(CreateIconIndirect(&info));
}

}  // namespace

void Win32Host::SetIcon(const TWindowIcon& icon)
{
    if (icon.Size <= 0 || icon.Argb.size() != static_cast<std::size_t>(icon.Size) * static_cast<std::size_t>(icon.Size)) {
        return;
    }
    IconPtr small = MakeIcon(icon);
    IconPtr big = MakeIcon(Enlarged(icon, 2));
    if (!small || !big) {
        return;
    }
    HWND window = FImpl->Window.get();
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    FImpl->SmallIcon = std::move(small);
    FImpl->BigIcon = std::move(big);
}

}  // namespace ulvaren
