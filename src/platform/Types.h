// SPDX-License-Identifier: MIT
// Plain value types shared by the windowing layer and the game: rectangles,
// colours, key modifiers and the window's style settings.
#pragma once

#include <cstdint>
#include <functional>

namespace ulvaren {

// Right and Bottom are exclusive, as every rectangle the game hands to a canvas.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    [[nodiscard]] int32_t Width() const { return Right - Left; }
    [[nodiscard]] int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// 0x00BBGGRR: red in the low byte, the layout the palette table packs to.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr uint8_t RedOf(TColor c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GreenOf(TColor c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(TColor c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// The modifier keys held with a key event.
struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

enum class TBorderStyle : uint8_t { bsNone, bsSingle };
enum class TWindowState : uint8_t { wsNormal, wsMaximized };
enum class TPosition : uint8_t { poDesigned, poScreenCenter };
enum class TBrushStyle : uint8_t { bsSolid, bsClear };

// Virtual-key codes as the keyboard layer reports them.
namespace vk {
constexpr uint16_t Return = 13;
constexpr uint16_t Shift = 16;
constexpr uint16_t Control = 17;
constexpr uint16_t Menu = 18;  // Alt
constexpr uint16_t Escape = 27;
constexpr uint16_t Space = 32;
constexpr uint16_t Left = 37;
constexpr uint16_t Up = 38;
constexpr uint16_t Right = 39;
constexpr uint16_t Down = 40;
constexpr uint16_t F1 = 112;
}  // namespace vk

class TObject;
using TNotifyEvent = std::function<void(TObject& sender)>;
// Key may be set to 0 by the handler to consume the key.
using TKeyEvent = std::function<void(TObject& sender, uint16_t& key, TShiftState shift)>;

// Anything that can be the Sender of an event.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

}  // namespace ulvaren
