// SPDX-License-Identifier: MIT
// Text drawn with scalable outline fonts: a font is found by name through
// fontconfig and rasterised by SDL_ttf into a coverage mask, which is kept.
// The title draws the same two strings every tick, so once those masks exist
// measuring and drawing text allocate nothing. SDL_ttf needs only FreeType,
// not SDL's video, so this works without a display.
#include "platform/Bitmap.h"
#include "platform/CoverageBlend.h"
#include "platform/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulvaren {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontFile {
    std::string Path;
    int Index = 0;
    bool FaceIsBold = false;
};

// What the system's font configuration offers for a family name: an alias
// such as "Arial" leads to a metric-compatible face where the real one is
// missing.
std::optional<FontFile> MatchFont(const std::string& name, bool bold)
{
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        return std::nullopt;
    }
    const auto* family = reinterpret_cast<const FcChar8*>(name.c_str());
    FcPatternAddString(pattern.get(), FC_FAMILY, family);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern) == FcFalse) {
        return std::nullopt;
    }
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return std::nullopt;
    }
    FontFile found;
    found.Path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) {
        found.Index = index;
    }
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) == FcResultMatch) {
        found.FaceIsBold = weight >= FC_WEIGHT_DEMIBOLD;
    }
    return found;
}

// The glyph pixels of one string: coverage 0 (untouched) to 255 (font colour).
struct Mask {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage;
};

// Different strings the renderer keeps per font before it starts afresh;
// far more than the game ever draws, so only a runaway caller pays for it.
constexpr std::size_t MaxMasksPerFont = 256;

struct CachedFont {
    std::string Name;
    int Pixels = 0;
    bool Bold = false;
    FontPtr Font;  // null when no font could be opened: text has no width
    std::map<std::string, Mask, std::less<>> Masks;
};

Mask Rasterise(TTF_Font& font, const std::string& text)
{
    Mask mask;
    int width = 0;
    int height = 0;
    if (text.empty() || TTF_SizeUTF8(&font, text.c_str(), &width, &height) != 0 || width <= 0) {
        return mask;
    }
    const SDL_Color white{255, 255, 255, 255};
    const SurfacePtr rendered(TTF_RenderUTF8_Blended(&font, text.c_str(), white));
    if (!rendered) {
        return mask;
    }
    const SurfacePtr surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!surface || SDL_LockSurface(surface.get()) != 0) {
        return mask;
    }
    mask.Width = surface->w;
    mask.Height = surface->h;
    mask.Coverage.resize(static_cast<std::size_t>(mask.Width) * static_cast<std::size_t>(mask.Height));
    const auto* base = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < mask.Height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < mask.Width; ++x) {
            mask.Coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.Width) +
                          static_cast<std::size_t>(x)] = static_cast<uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(surface.get());
    return mask;
}

class TtfTextRenderer final : public ITextRenderer {
public:
    TtfTextRenderer() : FReady(TTF_Init() == 0)
    {
        if (!FReady) {
            std::fprintf(stderr, "ulvaren: the font library cannot start: %s; texts are left out\n", TTF_GetError());
        }
    }
    TtfTextRenderer(const TtfTextRenderer&) = delete;
    TtfTextRenderer& operator=(const TtfTextRenderer&) = delete;

    ~TtfTextRenderer() override
    {
        // Every font is closed before the library it belongs to.
        FFonts.clear();
        if (FReady) {
            TTF_Quit();
        }
    }

    int TextWidth(const TFont& font, std::string_view text) override { return MaskFor(font, text).Width; }

    void TextOut(TBitmap& target, int x, int y, const TFont& font, std::string_view text) override
    {
        const Mask& mask = MaskFor(font, text);
        BlendCoverage(target, x, y, font.Color, mask.Coverage.data(), mask.Width, mask.Height);
    }

private:
    CachedFont& FontFor(const TFont& font)
    {
        const int pixels = FontPixelHeight(font.Size);
        for (const auto& cached : FFonts) {
            if (cached->Pixels == pixels && cached->Bold == font.Bold && cached->Name == font.Name) {
                return *cached;
            }
        }
        auto cached = std::make_unique<CachedFont>();
        cached->Name = font.Name;
        cached->Pixels = pixels;
        cached->Bold = font.Bold;
        cached->Font = Open(font.Name, pixels, font.Bold);
        FFonts.push_back(std::move(cached));
        return *FFonts.back();
    }

    [[nodiscard]] FontPtr Open(const std::string& name, int pixels, bool bold)
    {
        if (!FReady || pixels <= 0) {
            return nullptr;
        }
        const std::optional<FontFile> file = MatchFont(name, bold);
        if (!file) {
            WarnOnce(name, "no font for \"" + name + "\" found through fontconfig");
            return nullptr;
        }
        // At SDL_ttf's 72 dots per inch a point is a pixel, so the em is exactly
        // the pixel height asked for.
        FontPtr opened(TTF_OpenFontIndex(file->Path.c_str(), pixels, file->Index));
        if (!opened) {
            WarnOnce(name, "font file " + file->Path + " for \"" + name + "\" cannot be opened: " + TTF_GetError());
        }
        if (opened && bold && !file->FaceIsBold) {
            TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
        }
        return opened;
    }

    // Without a font its texts are left out and the game goes on; one line on
    // standard error a font name says why, however many sizes are asked for.
    void WarnOnce(const std::string& name, const std::string& fault)
    {
        if (std::find(FWarned.begin(), FWarned.end(), name) != FWarned.end()) {
            return;
        }
        FWarned.push_back(name);
        std::fprintf(stderr, "ulvaren: %s; texts in that font are left out\n", fault.c_str());
    }

    const Mask& MaskFor(const TFont& font, std::string_view text)
    {
        CachedFont& cached = FontFor(font);
        if (!cached.Font) {
            return FNoText;
        }
        if (const auto found = cached.Masks.find(text); found != cached.Masks.end()) {
            return found->second;
        }
        if (cached.Masks.size() >= MaxMasksPerFont) {
            cached.Masks.clear();
        }
        std::string key(text);
        Mask mask = Rasterise(*cached.Font, key);
        return cached.Masks.emplace(std::move(key), std::move(mask)).first->second;
    }

    bool FReady;
    std::vector<std::unique_ptr<CachedFont>> FFonts;
    std::vector<std::string> FWarned;
    const Mask FNoText{};
};

}  // namespace

std::unique_ptr<ITextRenderer> CreateTextRenderer()
{
    return std::make_unique<TtfTextRenderer>();
}

}  // namespace ulvaren
