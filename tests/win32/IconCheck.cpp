// SPDX-License-Identifier: MIT
// The program file's own icon, as Explorer and the Start menu read it: at
// 32 and 64 pixels it is the icon sprite, the larger a whole-pixel
// enlargement, transparent where the sprite is.
// Usage: ulvaren-icon-check ULVAREN_EXE ICON_SPRITE
#include "app/WindowIcon.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

// Prints the reason and icon size to standard error and returns 1 as the exit status; size 0 where
// no size applies.
int Fail(const char* what, int size)
{
    std::fprintf(stderr, "icon check: %s (%d pixels)\n", what, size);
    return 1;
}

// The icon's pixels as 0xAARRGGBB, rows from the top.
std::vector<uint32_t> Pixels(HICON icon, int size)
{
    // GetIconInfo hands back colour and mask bitmaps that the caller must delete, done below after
    // the read.
    ICONINFO info{};
    if (GetIconInfo(icon, &info) == 0) {
        return {};
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = size;
    // A negative height asks for top-down rows, so index 0 is the top-left pixel.
    format.bmiHeader.biHeight = -size;
    format.bmiHeader.biPlanes = 1;
    // Uncompressed 32-bit pixels fill one uint32_t each, which reads as 0xAARRGGBB on
    // little-endian Windows.
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(size), pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // A partial read yields an empty vector, which main reports through the size mismatch.
    return rows == size ? pixels : std::vector<uint32_t>{};
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit status 2 for wrong usage, 1 for a failed check.
    if (argc != 3) {
        std::fputs("usage: ulvaren-icon-check ULVAREN_EXE ICON_SPRITE\n", stderr);
        return 2;
    }
    const ulvaren::TWindowIcon sprite = ulvaren::LoadWindowIcon(argv[2]);
    if (sprite.Size == 0) {
        return Fail("the icon sprite cannot be read", 0);
    }
    // Loaded only for its resources, so none of the program's code runs.
    HMODULE program = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (program == nullptr) {
        return Fail("the program cannot be opened", 0);
    }
    // The sprite's own size, then a whole-pixel doubling of it.
    for (const int factor : {1, 2}) {
        const int size = sprite.Size * factor;
        const ulvaren::TWindowIcon expected = ulvaren::Enlarged(sprite, factor);
        auto* icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        if (icon == nullptr) {
            return Fail("the program has no icon", size);
        }
        const std::vector<uint32_t> pixels = Pixels(icon, size);
        DestroyIcon(icon);
        if (pixels.size() != expected.Argb.size()) {
            return Fail("the icon's pixels cannot be read", size);
        }
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Where the sprite is transparent only the alpha counts.
            const bool seen = (expected.Argb[i] >> 24) != 0;
            // Where the expected alpha is 0 only the alpha byte is compared: expected 0x00000000
            // accepts an actual 0x00FF00FF.
            if ((seen ? pixels[i] : pixels[i] & 0xFF000000U) != expected.Argb[i]) {
                std::fprintf(stderr, "icon check: pixel %zu of %d is %08x, not %08x\n", i, size,
                             static_cast<unsigned>(pixels[i]), static_cast<unsigned>(expected.Argb[i]));
                return 1;
            }
        }
    }
    FreeLibrary(program);
    std::puts("icon check passed: the program's icon is the icon sprite at 32 and 64 pixels");
    return 0;
}
