// SPDX-License-Identifier: MIT
// The title screen, the key table and the tick's top-level states.
#include "GameHarness.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

// Records what the title asks of the text renderer; every character is 7 px wide.
class RecordingText final : public ITextRenderer {
public:
    // One text draw as asked: position, font and the string.
    struct Call {
        int X, Y;
        TFont Font;
        std::string Text;
    };
    // Calls in drawing order; the title draws the name, then the prompt, last.
    std::vector<Call> Calls;

    // With 7 px per character the centring is predictable. "Vornack" is 49 px wide, giving x =
    // (320 - 49) / 2 = 135, and the 22-character prompt gives (320 - 154) / 2 = 83.
    int TextWidth(const TFont&, std::string_view text) override { return 7 * static_cast<int>(text.size()); }
    void TextOut(TBitmap&, int x, int y, const TFont& font, std::string_view text) override
    {
        Calls.push_back({x, y, font, std::string(text)});
    }
};

TEST(Title, TextFadesInWithItsColours)
{
    struct Case {
        int FadeStep;
        TColor Name, Prompt;
    };
    // The name's red is 4 × step, capped at 255, and its green follows the step up to 63. The
    // prompt's grey is 2 × step, capped at 127. Step 64 gives (255, 63, 0) and 127.
    const Case cases[] = {
        {1, RGBColor(4, 1, 0), RGBColor(2, 2, 2)},         {16, RGBColor(64, 16, 0), RGBColor(32, 32, 32)},
        {32, RGBColor(128, 32, 0), RGBColor(64, 64, 64)},  {63, RGBColor(252, 63, 0), RGBColor(126, 126, 126)},
        {64, RGBColor(255, 63, 0), RGBColor(127, 127, 127)},
    };
    TempDir dir;
    RecordingText text;
    GameHarness h(dir.Path(), {}, {.Text = &text});
    int ticks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FadeStep);
        text.Calls.clear();
        // Each tick raises the fade step by one from 0, so ticking by the difference brings it to
        // FadeStep.
        h.Tick(c.FadeStep - ticks);
        ticks = c.FadeStep;
        ASSERT_EQ(h.P().FFadeStep(), c.FadeStep);
        ASSERT_GE(text.Calls.size(), 2u);
        // The name is drawn just before the prompt, the last call.
        const auto& name = text.Calls[text.Calls.size() - 2];
        const auto& prompt = text.Calls.back();
        EXPECT_EQ(name.Text, "Vornack");
        EXPECT_EQ(name.Font.Color, c.Name);
        EXPECT_EQ(name.Font.Size, 10);
        EXPECT_TRUE(name.Font.Bold);
        EXPECT_EQ(name.Font.Name, "Arial");
        EXPECT_EQ(name.X, (320 - 7 * 7) / 2);
        EXPECT_EQ(name.Y, 120);
        EXPECT_EQ(prompt.Text, "Press any key to start");
        EXPECT_EQ(prompt.Font.Color, c.Prompt);
        EXPECT_EQ(prompt.Font.Size, 7);
        EXPECT_TRUE(prompt.Font.Bold);
        EXPECT_EQ(prompt.X, (320 - 7 * 22) / 2);
        EXPECT_EQ(prompt.Y, 145);
    }
    text.Calls.clear();
    // Ten more ticks leave the step at 64 and the grey at 127, so the fade stops there.
    h.Tick(10);
    EXPECT_EQ(h.P().FFadeStep(), 64);
    EXPECT_EQ(text.Calls.back().Font.Color, RGBColor(127, 127, 127));
}

// The title may be left without ticks only while a tick would change
// nothing: the same picture, the same state.
TEST(Title, SettledOnlyWhileATickChangesNothing)
{
    struct Case {
        const char* What;
        int Ticks;
        uint16_t Held;  // 0: no key
        bool Settled;
    };
    // Idle only once the fade is done and no start key is held; Up does not start the game, so
    // holding it still counts as settled.
    const Case cases[] = {
        {"fading in", 10, 0, false},
        {"one step short", 63, 0, false},
        {"faded in", 64, 0, true},
        {"long after", 90, 0, true},
        {"Enter held", 70, vk::Return, false},
        {"Space held", 70, vk::Space, false},
        {"Z held", 70, 'Z', false},
        {"Left held", 70, vk::Left, false},
        {"Right held", 70, vk::Right, false},
        {"Up held, which does not start", 70, vk::Up, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        dir.Write("VORNACK.PIC", SolidSprite(21, 3, 4));
        GameHarness h(dir.Path(), {}, {.WithText = false});
        h.Tick(c.Ticks);
        if (c.Held != 0) {
            h.KeyDown(c.Held);
        }
        ASSERT_EQ(h.Form().TicksIdle(), c.Settled);
        // Takes a snapshot, runs one tick and compares picture, fade step and state, to check
        // TicksIdle against what a tick really changes.
        const std::vector<uint8_t> picture = h.P().FBuf()->Pixels();
        const int fade = h.P().FFadeStep();
        h.Tick();
        const bool unchanged =
            h.P().FBuf()->Pixels() == picture && h.P().FFadeStep() == fade && h.P().FState() == TGameState::gsTitle;
        EXPECT_EQ(unchanged, c.Settled);
    }
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    h.Tick(70);
    // Forcing play makes the form busy even after the fade is done.
    h.P().FState() = TGameState::gsPlaying;
    EXPECT_FALSE(h.Form().TicksIdle()) << "in play";
}

TEST(Title, PictureCentredAndDoubledInTheWindow)
{
    TempDir dir;
    // 21 by 3, so the centring drops the half pixel: (320 - 21) / 2 = 149.
    dir.Write("VORNACK.PIC", SolidSprite(21, 3, 4));
    RecordingText text;
    GameHarness h(dir.Path(), {}, {.Text = &text});
    // Paints before any tick, so no text has been drawn yet.
    ASSERT_TRUE(h.Paint());
    EXPECT_TRUE(text.Calls.empty()) << "a paint before the first tick shows the picture alone";
    const TBitmap& buf = *h.P().FBuf();
    const TBitmap& client = h.Host().ClientImage();
    ASSERT_EQ(client.Width(), 640);
    ASSERT_EQ(client.Height(), 400);
    // Buffer pixel x is at byte 3x in a 320-wide buffer. The 640 × 400 client doubles it to bytes
    // 6x and 6x + 3, and buffer row 41 becomes client rows 82 and 83. Columns 147 to 171 take in
    // two empty pixels on each side of the picture's 149 to 169.
    for (int x = 147; x <= 171; ++x) {
        const bool picture = x >= 149 && x < 170;
        EXPECT_EQ(buf.ScanLine(41)[3 * x + 2], picture ? 0xAA : 0) << x;
        EXPECT_EQ(client.ScanLine(82)[6 * x + 2], picture ? 0xAA : 0) << x;
        EXPECT_EQ(client.ScanLine(83)[6 * x + 5], picture ? 0xAA : 0) << x;
    }
    // The rows just above and below the picture stay clear.
    EXPECT_EQ(buf.ScanLine(39)[3 * 150 + 2], 0);
    EXPECT_EQ(buf.ScanLine(43)[3 * 150 + 2], 0);
}

TEST(Title, DrawsRealTextInBothColours)
{
    TempDir dir;
    GameHarness h(dir.Path());
    h.Tick(64);
    const TBitmap& buf = *h.P().FBuf();
    int red = 0;
    int grey = 0;
    // Counts pixels of the red name and of the grey prompt in rows 115 to 164; the prompt is
    // counted only from row 145 down.
    for (int y = 115; y < 165; ++y) {
        for (int x = 0; x < GW; ++x) {
            const uint8_t* p = buf.ScanLine(y) + 3 * x;
            red += (p[2] > 200 && p[1] > 40 && p[1] < 70 && p[0] == 0) ? 1 : 0;
            // Smoothed edges blend the grey over black, which keeps it grey.
            grey += (y >= 145 && p[2] > 30 && p[2] <= 127 && p[1] == p[2] && p[0] == p[2]) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20) << "the maker's name in red";
    EXPECT_GT(grey, 20) << "the prompt in grey";
}

TEST(Keys, OnlyTheFiveStartKeysLeaveTheTitle)
{
    struct Case {
        uint16_t Key;
        bool Alt;
        bool Starts;
    };
    // Only Space, Enter, Z, Left and Right start the game. Alt+Enter switches to full screen
    // instead, which the fullscreen check below confirms for that case alone.
    const Case cases[] = {
        {vk::Space, false, true}, {vk::Return, false, true}, {'Z', false, true},  {vk::Left, false, true},
        {vk::Right, false, true}, {vk::Escape, false, false}, {vk::Up, false, false}, {vk::Down, false, false},
        {'A', false, false},      {vk::Menu, false, false},  {vk::F1, false, false}, {vk::Return, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        TempDir dir;
        GameHarness h(dir.Path(), {}, {.WithText = false});
        h.KeyDown(c.Key, c.Alt);
        h.Tick(3);
        EXPECT_EQ(h.P().FState() == TGameState::gsPlaying, c.Starts);
        EXPECT_EQ(h.P().FFullscreen(), c.Alt);
        if (!c.Starts) {
            EXPECT_FALSE(h.Ended()) << "nothing but closing the window ends the title";
        }
    }
}

TEST(Keys, TableMarksCodesUpTo255AndClearsAtStart)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    // A code above 255 is ignored, up and down, without touching the table.
    h.KeyDown(300);
    h.KeyDown(255);
    h.KeyDown('A');
    EXPECT_TRUE(h.P().FKeys()[255]);
    EXPECT_TRUE(h.P().FKeys()['A']);
    h.KeyUp(300);
    h.KeyUp(255);
    EXPECT_FALSE(h.P().FKeys()[255]);
    // Alt+Enter is not marked in the table.
    h.KeyDown(vk::Return, true);
    EXPECT_FALSE(h.P().FKeys()[vk::Return]) << "Alt+Enter is not marked";
    h.KeyDown(vk::Space);
    h.Tick();
    EXPECT_EQ(h.P().FState(), TGameState::gsPlaying);
    // Starting play clears every key, so keys held at the title do not act in the first moves.
    for (int k = 0; k <= 255; ++k) {
        EXPECT_FALSE(h.P().FKeys()[k]) << k;
    }
}

TEST(Keys, DeadHeroTakesNoOrderButEscape)
{
    struct Case {
        uint16_t Key;
        bool Dead;
        int32_t X, Y;  // after one tick
        bool Shoots;
        bool Quits;
    };
    // Play starts with the hero at (20, 144). A dead hero does not move, jump or shoot, and only
    // Escape sets the quit flag.
    const Case cases[] = {
        // Alive, each key acts on the tick: a step, a jump of -10 + 0.55
        // rounded to 9 up, a shot.
        {vk::Left, false, 19, 144, false, false},   {vk::Right, false, 21, 144, false, false},
        {vk::Up, false, 20, 135, false, false},     {vk::Space, false, 20, 144, true, false},
        {vk::Left, true, 20, 144, false, false},    {vk::Right, true, 20, 144, false, false},
        {vk::Up, true, 20, 144, false, false},      {vk::Space, true, 20, 144, false, false},
        {vk::Escape, true, 20, 144, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Key) + (c.Dead ? " dead" : " alive"));
        TempDir dir;
        GameHarness h(dir.Path(), {}, {.WithText = false});
        EnterPlay(h, FloorTiles());
        h.P().FHeroDead() = c.Dead;
        h.KeyDown(c.Key);
        h.Tick();
        EXPECT_EQ(h.P().FX(), c.X);
        EXPECT_EQ(h.P().FY(), c.Y);
        EXPECT_EQ(h.P().FHeroShoot(), c.Shoots);
        EXPECT_EQ(h.P().FQuit(), c.Quits);
    }
}

TEST(FullScreen, LetterboxesAndRestoresTheWindow)
{
    TempDir dir;
    dir.Write("VORNACK.PIC", SolidSprite(320, 200, 2));
    // At 1366 × 768 the render rectangle is (69, 0, 1297, 767), as the render rectangle test for
    // that size shows.
    GameHarness h(dir.Path(), {}, {.ScreenWidth = 1366, .ScreenHeight = 768, .WithText = false});
    const TRect before = h.Form().BoundsRect();
    h.KeyDown(vk::Return, true);
    EXPECT_EQ(h.Form().ClientWidth(), 1366);
    EXPECT_EQ(h.Form().ClientHeight(), 768);
    h.Tick();
    const TBitmap& client = h.Host().ClientImage();
    ASSERT_EQ(client.Width(), 1366);
    const auto green = [&](int x, int y) { return client.ScanLine(y)[3 * x + 1] == 0xAA; };
    // Columns 69 to 1296 hold the picture, with black on both sides, and row 767 lies below the
    // rectangle.
    EXPECT_FALSE(green(68, 100));
    EXPECT_TRUE(green(69, 300));
    EXPECT_TRUE(green(1296, 766));
    EXPECT_FALSE(green(1297, 100));
    EXPECT_FALSE(green(700, 767)) << "the one-line bottom bar";
    // A second Alt+Enter puts back the window's bounds, its 640 × 400 client area and its single
    // border.
    h.KeyDown(vk::Return, true);
    EXPECT_EQ(h.Form().BoundsRect(), before);
    EXPECT_EQ(h.Form().ClientWidth(), 640);
    EXPECT_EQ(h.Form().ClientHeight(), 400);
    EXPECT_EQ(h.Host().BorderStyle(), TBorderStyle::bsSingle);
}

TEST(Tick, QuitRequestEndsOnTheNextTickAndNoTickFollows)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    // The quit flag is set directly, as Escape would set it, to check only the tick that follows.
    h.P().FQuit() = true;
    EXPECT_TRUE(h.Tick());
    EXPECT_TRUE(h.Ended());
    // Ending stops Timer1, so a later Tick reports that nothing ran.
    EXPECT_FALSE(h.Form().Timer1.Enabled());
    EXPECT_FALSE(h.Tick());
}

TEST(Tick, DamagedTitlePictureIsReportedAndTheTitleRuns)
{
    TempDir dir;
    // A picture file too short to read, which must not stop the title.
    dir.Write("VORNACK.PIC", std::vector<uint8_t>{4, 0, 4, 0, 1});
    GameHarness h(dir.Path(), {}, {.WithText = false});
    // The error is reported once, at startup, before any tick.
    ASSERT_EQ(h.Messages().size(), 1u);
    EXPECT_EQ(h.Messages()[0], "VORNACK.PIC: Stream read error");
    // The timer still runs and the first tick fades in as usual.
    EXPECT_TRUE(h.Form().Timer1.Enabled());
    EXPECT_TRUE(h.Tick());
    EXPECT_EQ(h.P().FFadeStep(), 1);
}

}  // namespace
}  // namespace ulvaren::test
