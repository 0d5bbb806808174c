// Text drawn from glyph coverage captured beforehand by the outline-font
// renderer. Where no font engine can run (the browser build), the strings
// the game draws still come out pixel for pixel as on the desktop.
#pragma once

#include "platform/TextRenderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ulvaren {

// One captured string: coverage 0 (untouched) to 255 (font colour), Width by
// Height bytes from Offset in the coverage table. A single character serves
// strings that were not captured whole.
struct TTextMask {
    std::string_view Font;
    int Size = 0;
    bool Bold = false;
    std::string_view Text;
    int Width = 0;
    int Height = 0;
    std::size_t Offset = 0;
};

// What to capture: whole strings, and for each font every printable ASCII
// character on its own.
struct TMaskRequest {
    TFont Font;
    std::string Text;
};

// Captured masks with their own storage, as a capture makes them.
struct TMaskSet {
    std::vector<std::string> Fonts;  // owns the names the entries view
    std::vector<std::string> Texts;  // owns the texts the entries view
    std::vector<TTextMask> Entries;
    std::vector<uint8_t> Coverage;
};

// Draws every request, and every printable character of each requested font,
// with source, and keeps the coverage.
TMaskSet CaptureMasks(ITextRenderer& source, std::span<const TMaskRequest> requests);

// A renderer over masks it does not own. A string captured whole is drawn as
// it was captured; any other is put together from its characters, side by
// side without kerning; a character that was never captured has no width.
std::unique_ptr<ITextRenderer> CreateMaskTextRenderer(std::span<const TTextMask> entries,
                                                      std::span<const uint8_t> coverage);

}  // namespace ulvaren
