// SPDX-License-Identifier: MIT
// Capturing coverage through a renderer's own drawing, and drawing it back
// with the same blend the outline renderer uses.
#include "platform/web/MaskText.h"

#include "platform/Bitmap.h"
#include "platform/CoverageBlend.h"

#include <algorithm>

namespace ulvaren {

namespace {

// Printable ASCII from space to tilde; each of these characters is captured alone once per font,
// so a string not captured whole can be built from them.
constexpr char FirstPrintable = ' ';
constexpr char LastPrintable = '~';

// White over black blends to the coverage itself, so drawing a string on a
// black picture reads its mask back exactly. Rows below the last touched one
// change nothing when drawn and are left out.
void Capture(ITextRenderer& source, const TFont& font, const std::string& text, TMaskSet& set)
{
    TFont white = font;
    white.Color = RGBColor(255, 255, 255);
    const int width = source.TextWidth(white, text);
    // Generous room for ascent and descent, since rows below the last touched one are trimmed
    // anyway; a font of 16 pixels gets a picture 56 rows tall.
    const int tall = FontPixelHeight(font.Size) * 3 + 8;
    TTextMask entry;
    entry.Size = font.Size;
    entry.Bold = font.Bold;
    // Offset is taken before any bytes are added, so an entry with no ink still points inside the
    // table, with Width and Height left at 0.
    entry.Offset = set.Coverage.size();
    if (width > 0 && tall > 0) {
        TBitmap picture(width, tall);
        source.TextOut(picture, 0, 0, white, text);
        int height = 0;
        // height ends one past the last row holding any nonzero byte: ink last seen on row 20
        // gives 21, and a picture left all black gives 0.
        for (int y = 0; y < tall; ++y) {
            const uint8_t* row = picture.ScanLine(y);
            if (std::any_of(row, row + picture.RowBytes(), [](uint8_t v) { return v != 0; })) {
                height = y + 1;
            }
        }
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = picture.ScanLine(y);
            for (int x = 0; x < width; ++x) {
                // Only the first byte of each pixel is kept; with white over black every colour
                // byte equals the coverage, so any one of them serves.
                set.Coverage.push_back(row[x * TBitmap::BytesPerPixel]);
            }
        }
        entry.Width = width;
        entry.Height = height;
    }
    // Fonts, Texts and Entries grow in step, one element per capture, so index i of each belongs
    // to the same capture; CaptureMasks relies on this when it ties them up.
    set.Fonts.push_back(font.Name);
    set.Texts.push_back(text);
    set.Entries.push_back(entry);
}

class MaskTextRenderer final : public ITextRenderer {
public:
    MaskTextRenderer(std::span<const TTextMask> entries, std::span<const uint8_t> coverage)
        : FEntries(entries), FCoverage(coverage)
    {
    }

    // Characters without a mask add nothing, so with a 7 wide and b 8 wide, "ab" and "a?b" both
    // measure 15.
    int TextWidth(const TFont& font, std::string_view text) override
    {
        if (const TTextMask* whole = Find(font, text)) {
            return whole->Width;
        }
        int width = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (const TTextMask* glyph = Find(font, text.substr(i, 1))) {
                width += glyph->Width;
            }
        }
        return width;
    }

    void TextOut(TBitmap& target, int x, int y, const TFont& font, std::string_view text) override
    {
        if (const TTextMask* whole = Find(font, text)) {
            Draw(target, x, y, font.Color, *whole);
            return;
        }
        // Glyphs go side by side from x at the same y; a character never captured is neither drawn
        // nor given room.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (const TTextMask* glyph = Find(font, text.substr(i, 1))) {
                Draw(target, x, y, font.Color, *glyph);
                x += glyph->Width;
            }
        }
    }

private:
    // Linear search on all four keys, the size being the font's size and not its pixel height; the
    // first match wins.
    [[nodiscard]] const TTextMask* Find(const TFont& font, std::string_view text) const
    {
        for (const TTextMask& entry : FEntries) {
            if (entry.Size == font.Size && entry.Bold == font.Bold && entry.Text == text && entry.Font == font.Name) {
                return &entry;
            }
        }
        return nullptr;
    }

    void Draw(TBitmap& target, int x, int y, TColor color, const TTextMask& mask) const
    {
        const std::size_t size = static_cast<std::size_t>(mask.Width) * static_cast<std::size_t>(mask.Height);
        // The bounds test subtracts rather than adding Offset to size, so it cannot overflow; a
        // mask reaching past the table is skipped.
        if (mask.Offset > FCoverage.size() || size > FCoverage.size() - mask.Offset) {
            return;
        }
        BlendCoverage(target, x, y, color, FCoverage.data() + mask.Offset, mask.Width, mask.Height);
    }

    std::span<const TTextMask> FEntries;
    std::span<const uint8_t> FCoverage;
};

}  // namespace

TMaskSet CaptureMasks(ITextRenderer& source, std::span<const TMaskRequest> requests)
{
    TMaskSet set;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const TFont& font = requests[i].Font;
        Capture(source, font, requests[i].Text, set);
        const bool fontSeen = std::any_of(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(i),
                                          [&](const TMaskRequest& earlier) {
                                              return earlier.Font.Name == font.Name &&
                                                     earlier.Font.Size == font.Size && earlier.Font.Bold == font.Bold;
                                          });
        if (!fontSeen) {
            for (char c = FirstPrintable; c <= LastPrintable; ++c) {
                Capture(source, font, std::string(1, c), set);
            }
        }
    }
    // The entries view strings in the set; tie them up once nothing moves.
    for (std::size_t i = 0; i < set.Entries.size(); ++i) {
        // Growing Fonts and Texts can move their strings, hence views are taken only now; a copy
        // of the set would still view the original's strings.
        set.Entries[i].Font = set.Fonts[i];
        set.Entries[i].Text = set.Texts[i];
    }
    return set;
}

std::unique_ptr<ITextRenderer> CreateMaskTextRenderer(std::span<const TTextMask> entries,
                                                      std::span<const uint8_t> coverage)
{
    // The renderer keeps only the spans, so both tables must outlive it.
    return std::make_unique<MaskTextRenderer>(entries, coverage);
}

}  // namespace ulvaren
