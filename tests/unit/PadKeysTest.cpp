// SPDX-License-Identifier: MIT
// Gamepad controls as held keys: which key each control holds, controls that
// share a key, the stick's dead zone and the hand-over between pads.
#include "platform/PadKeys.h"
#include "platform/Types.h"

#include <gtest/gtest.h>

#include <vector>

namespace ulvaren {
namespace {

using Changes = std::vector<std::pair<uint16_t, bool>>;
constexpr uint16_t VkPause = 19;

Changes Of(const TKeyChanges& changes)
{
    Changes out;
    for (std::size_t i = 0; i < changes.Count(); ++i) {
        out.emplace_back(changes[i].Key, changes[i].Down);
    }
    return out;
}

TEST(PadKeys, EachButtonHoldsTheKeyItStandsFor)
{
    const std::pair<TPadControl, uint16_t> cases[] = {
        {TPadControl::DpadLeft, vk::Left}, {TPadControl::DpadRight, vk::Right}, {TPadControl::South, vk::Up},
        {TPadControl::West, vk::Space},    {TPadControl::East, vk::Space},      {TPadControl::Start, vk::Return},
        {TPadControl::Back, vk::Escape},   {TPadControl::Guide, VkPause},
    };
    for (const auto& [control, key] : cases) {
        TPadKeys pad;
        EXPECT_EQ(Of(pad.Control(0, control, true)), (Changes{{key, true}})) << key;
        EXPECT_EQ(Of(pad.Control(0, control, true)), Changes{}) << "a second press of " << key;
        EXPECT_EQ(Of(pad.Control(0, control, false)), (Changes{{key, false}})) << key;
    }
}

TEST(PadKeys, ControlsSharingAKeyHoldItUntilTheLastIsLetGo)
{
    TPadKeys pad;
    EXPECT_EQ(Of(pad.Control(0, TPadControl::West, true)), (Changes{{vk::Space, true}}));
    EXPECT_EQ(Of(pad.Control(0, TPadControl::East, true)), Changes{});
    EXPECT_EQ(Of(pad.Control(0, TPadControl::West, false)), Changes{});
    EXPECT_EQ(Of(pad.Control(0, TPadControl::East, false)), (Changes{{vk::Space, false}}));

    // The d-pad and the stick hold the same walking keys.
    EXPECT_EQ(Of(pad.Control(0, TPadControl::DpadLeft, true)), (Changes{{vk::Left, true}}));
    EXPECT_EQ(Of(pad.StickX(0, -30000)), Changes{});
    EXPECT_EQ(Of(pad.Control(0, TPadControl::DpadLeft, false)), Changes{});
    EXPECT_EQ(Of(pad.StickX(0, 0)), (Changes{{vk::Left, false}}));
}

TEST(PadKeys, StickPastTheDeadZoneIsAHeldKey)
{
    TPadKeys pad;
    const std::pair<int, Changes> moves[] = {
        {TPadKeys::DefaultDeadZone, {}},                                  // still the middle
        {TPadKeys::DefaultDeadZone + 1, {{vk::Right, true}}},
        {32767, {}},
        {-32768, {{vk::Left, true}, {vk::Right, false}}},          // straight across
        {-TPadKeys::DefaultDeadZone, {{vk::Left, false}}},
        {-TPadKeys::DefaultDeadZone - 1, {{vk::Left, true}}},
        {0, {{vk::Left, false}}},
    };
    for (const auto& [value, expected] : moves) {
        EXPECT_EQ(Of(pad.StickX(0, value)), expected) << value;
    }
}

TEST(PadKeys, TheLastPadUsedActs)
{
    TPadKeys pads;
    pads.Control(1, TPadControl::DpadRight, true);
    pads.Control(1, TPadControl::West, true);
    // The second pad takes over: what the first held is let go first.
    EXPECT_EQ(Of(pads.Control(2, TPadControl::South, true)),
              (Changes{{vk::Right, false}, {vk::Space, false}, {vk::Up, true}}));
    // The first pad's releases and its resting stick change nothing.
    EXPECT_EQ(Of(pads.Control(1, TPadControl::DpadRight, false)), Changes{});
    EXPECT_EQ(Of(pads.StickX(1, 300)), Changes{});
    // Pushing its stick is using it.
    EXPECT_EQ(Of(pads.StickX(1, 20000)), (Changes{{vk::Up, false}, {vk::Right, true}}));
    // Unplugging a pad that does not act lets go of nothing; the acting one
    // lets go of what it held.
    EXPECT_EQ(Of(pads.Removed(2)), Changes{});
    EXPECT_EQ(Of(pads.Removed(1)), (Changes{{vk::Right, false}}));
    EXPECT_EQ(Of(pads.Control(2, TPadControl::Start, true)), (Changes{{vk::Return, true}}));
}

TEST(PadKeys, ReleaseAllLetsGoOfEveryHeldKeyOnce)
{
    TPadKeys pad;
    pad.Control(0, TPadControl::West, true);
    pad.Control(0, TPadControl::East, true);
    pad.StickX(0, -20000);
    EXPECT_EQ(Of(pad.ReleaseAll()), (Changes{{vk::Space, false}, {vk::Left, false}}));
    EXPECT_EQ(Of(pad.ReleaseAll()), Changes{});
    // Held again only when pressed again.
    EXPECT_EQ(Of(pad.Control(0, TPadControl::East, false)), Changes{});
    EXPECT_EQ(Of(pad.Control(0, TPadControl::East, true)), (Changes{{vk::Space, true}}));
}

}  // namespace
}  // namespace ulvaren
