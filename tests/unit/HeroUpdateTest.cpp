// SPDX-License-Identifier: MIT
// The hero's update on the headless backend: the jump and the fall under
// gravity, the bump of the head, the shot poses, the death and "Game Over",
// a fall through a gap in the bottom row, and paints during play.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ulvaren::test {
namespace {

// Runs n ticks and returns the hero's y after each.
std::vector<int32_t> TickHeights(GameHarness& h, int n)
{
    std::vector<int32_t> heights;
    for (int i = 0; i < n; ++i) {
        h.Tick();
        heights.push_back(h.P().FY());
    }
    return heights;
}

std::vector<int32_t> Moves(int32_t start, const std::vector<int32_t>& heights)
{
    std::vector<int32_t> moves;
    for (int32_t y : heights) {
        moves.push_back(y - start);
        start = y;
    }
    return moves;
}

// Runs n ticks and returns the hero's frame after each.
std::vector<int> TickFrames(GameHarness& h, int n)
{
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) {
        h.Tick();
        frames.push_back(h.P().FCurImg());
    }
    return frames;
}

// A frame repeated count times, as the expectations below spell out runs.
struct FrameRun {
    int Frame;
    int Count;
};
std::vector<int> Expand(const std::vector<FrameRun>& runs)
{
    std::vector<int> frames;
    for (const FrameRun& r : runs) {
        frames.insert(frames.end(), static_cast<std::size_t>(r.Count), r.Frame);
    }
    return frames;
}

void StartJump(GameHarness& h)
{
    h.KeyDown(vk::Up);
    h.Tick();
    h.KeyUp(vk::Up);
}

TEST(HeroJump, OpenSkyMovesPerUpdate)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, {});
    h.P().FY() = 100;
    StartJump(h);
    std::vector<int32_t> heights{h.P().FY()};
    for (int32_t y : TickHeights(h, 35)) {
        heights.push_back(y);
    }
    const std::vector<int32_t> expected{-9, -9, -8, -8, -7, -7, -6, -6, -5, -4, -4, -3, -3, -2, -2, -1, -1, 0,
                                        0,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  8,  8,  9,  9,  10};
    EXPECT_EQ(Moves(100, heights), expected);
}

TEST(HeroJump, FromTheBottomRowLandsOnePixelHigher)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, FloorTiles());
    StartJump(h);
    const std::vector<int32_t> heights = TickHeights(h, 34);
    EXPECT_EQ(heights[15], 59) << "top after 17 updates";
    EXPECT_EQ(*std::min_element(heights.begin(), heights.end()), 59);
    EXPECT_EQ(heights[33], 141);
    EXPECT_TRUE(h.P().FHeroJump());
    h.Tick();
    EXPECT_EQ(h.P().FY(), 143) << "lifted after the 36th move to y 151";
    EXPECT_FALSE(h.P().FHeroJump());
    EXPECT_EQ(h.P().FVelY(), 0.0);
    EXPECT_EQ(h.P().FCurImg(), 1);
    EXPECT_EQ(h.P().FLastY(), 143);
}

TEST(HeroJump, UpHeldJumpsAgainOnTheTickAfterTheLanding)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, FloorTiles());
    h.KeyDown(vk::Up);
    h.Tick(36);
    EXPECT_FALSE(h.P().FHeroJump());
    EXPECT_EQ(h.P().FCurImg(), 1);
    h.Tick();
    EXPECT_TRUE(h.P().FHeroJump());
    EXPECT_EQ(h.P().FY(), 143 - 9);
}

TEST(HeroFall, FromRestMovesPerUpdateUntilWhollyBelowThePicture)
{
    struct Case {
        int32_t From;
        std::vector<int32_t> Moves;
        int DeadFrom;  // the first update that finds him below y 167; 0: none
        bool Ends;     // lies still below the picture after the last move
    };
    // The first 14 moves of a fall from rest add up to 58; the 15th is 8, the
    // 16th 9. The check for y above 167 comes before the update's move.
    const Case cases[] = {
        {0, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7, 8}, 0, false},
        // At y 168 after the 14th update: dead on the 15th.
        {110, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7, 8, 8, 9}, 15, false},
        // At y 167 after the 9th update, 172 after the 10th: dead on the 11th.
        // He reaches y 200, his top on the first line below the picture, on
        // the 14th, and stops there.
        {142, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7, 8, 0, 0}, 11, true},
        // At y 199 his top line is still in the picture: one move more.
        {141, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7, 8, 8, 0}, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From);
        TempDir dir;
        GameHarness h(dir.Path(), {}, {1920, 1080, false});
        EnterPlay(h, {});
        h.P().FY() = c.From;
        h.P().FHeroJump() = true;
        std::vector<int32_t> heights;
        int deadFrom = 0;
        for (std::size_t update = 1; update <= c.Moves.size(); ++update) {
            h.Tick();
            heights.push_back(h.P().FY());
            if (deadFrom == 0 && h.P().FHeroDead()) {
                deadFrom = static_cast<int>(update);
            }
        }
        EXPECT_EQ(Moves(c.From, heights), c.Moves);
        EXPECT_EQ(deadFrom, c.DeadFrom);
        EXPECT_EQ(h.P().FHeroJump(), !c.Ends);
        EXPECT_EQ(h.P().FCurImg(), c.Ends ? 23 : 21) << "lying still, his death begins";
        if (c.Ends) {
            EXPECT_EQ(h.P().FVelY(), 0.0);
        }
    }
}

// The head test reads the row of the point 24 pixels above the hero's top,
// so where he stands decides which row: from y 144 (the start) the row above
// his own, from y 143 (after any landing) two rows above it.
TEST(HeroJump, BumpOfTheHeadTurnsTheRiseIntoAFallFromRest)
{
    struct Case {
        const char* Name;
        std::size_t Ceiling;  // index of the solid cell over the hero's column 1
        bool UpHeld;
        std::vector<int32_t> Heights;  // after each update, from the first jump's
    };
    const Case cases[] = {
        // Rises to 118, where the head test of the next update finds the tile:
        // then falls from rest, 1, 1, 2, 2, 3, 3 pixels.
        {"ceiling in row 4", 41, false, {135, 126, 118, 119, 120, 122, 124, 127, 130}},
        // From 144 the probe at y 120 reads row 6, free: he rises to 135, where
        // it reads row 5 and stops him. He falls from rest to 144, finds the
        // floor and stands at 143. From there the probe at y 119 reads row 5
        // at once: each jump after a landing is stopped in its first update,
        // moves him a pixel down into the floor and lands him at 143 again.
        {"ceiling in row 5, Up held", 51, true,
         {135, 136, 137, 139, 141, 143, 143, 143, 143, 143}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> tiles = FloorTiles();
        tiles[c.Ceiling] = 1;
        TempDir dir;
        GameHarness h(dir.Path(), {}, {1920, 1080, false});
        EnterPlay(h, tiles);
        h.KeyDown(vk::Up);
        if (!c.UpHeld) {
            h.Tick();
            h.KeyUp(vk::Up);
        }
        std::vector<int32_t> heights = c.UpHeld ? std::vector<int32_t>{} : std::vector<int32_t>{h.P().FY()};
        for (int32_t y : TickHeights(h, static_cast<int>(c.Heights.size() - heights.size()))) {
            heights.push_back(y);
        }
        EXPECT_EQ(heights, c.Heights);
        if (!c.UpHeld) {
            h.Tick(10);
        }
        EXPECT_FALSE(h.P().FHeroJump());
        EXPECT_EQ(h.P().FY(), 143);
    }
}

TEST(HeroShot, PosesOverFiftyUpdates)
{
    // What a key held from the second update on does on the update after the
    // shot has ended, when walking and jumping are allowed again.
    struct After {
        int32_t X, Y;
        int Frame;
    };
    struct Case {
        const char* Name;
        char16_t Dir;
        int FallFrom;  // 0: standing on the floor; otherwise falls from this y
        bool Jump;
        std::vector<FrameRun> Frames;
        uint16_t Held = 0;  // held from the second update on: no effect while the shot lasts
        After Then{};
    };
    const Case cases[] = {
        {"ground, right", DIR_FW, 0, false, {{9, 25}, {10, 24}, {1, 1}}},
        {"ground, left", DIR_BW, 0, false, {{19, 25}, {20, 24}, {11, 1}}},
        // Shot and jump on one tick: the air frame throughout the flight,
        // then the standing frame of the landing until the countdown ends.
        {"jump", DIR_FW, 0, true, {{21, 35}, {1, 15}}},
        // Lands on update 9: standing until the second pose at countdown 25.
        {"short fall", DIR_FW, 120, false, {{21, 8}, {1, 17}, {10, 24}, {1, 1}}},
        {"short fall, left", DIR_BW, 120, false, {{22, 8}, {11, 17}, {20, 24}, {11, 1}}},
        // The shot holds the hero where he stands; the step after it walks
        // (the next walking frame, 1 pixel) or jumps (-10 + 0.55 rounds to 9 up).
        {"Right held", DIR_FW, 0, false, {{9, 25}, {10, 24}, {1, 1}}, vk::Right, {21, 144, 2}},
        {"Left held", DIR_BW, 0, false, {{19, 25}, {20, 24}, {11, 1}}, vk::Left, {19, 144, 12}},
        {"Right held, facing left", DIR_BW, 0, false, {{19, 25}, {20, 24}, {11, 1}}, vk::Right, {21, 144, 2}},
        {"Up held", DIR_FW, 0, false, {{9, 25}, {10, 24}, {1, 1}}, vk::Up, {20, 135, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        GameHarness h(dir.Path(), {}, {1920, 1080, false});
        EnterPlay(h, FloorTiles());
        h.P().FDir() = c.Dir;
        h.P().FCurImg() = c.Dir == DIR_FW ? 1 : 11;
        if (c.FallFrom != 0) {
            h.P().FY() = c.FallFrom;
            h.P().FHeroJump() = true;
        }
        h.KeyDown(vk::Space);
        if (c.Jump) {
            h.KeyDown(vk::Up);
        }
        h.Tick();
        h.KeyUp(vk::Space);
        h.KeyUp(vk::Up);
        if (c.Held != 0) {
            h.KeyDown(c.Held);
        }
        std::vector<int> frames{h.P().FCurImg()};
        for (int f : TickFrames(h, 49)) {
            frames.push_back(f);
        }
        EXPECT_EQ(frames, Expand(c.Frames));
        EXPECT_FALSE(h.P().FHeroShoot());
        EXPECT_EQ(h.P().FShootDelay(), 0);
        EXPECT_EQ(h.P().FLastImg(), c.Dir == DIR_FW ? 1 : 11);
        EXPECT_EQ(h.P().FShootY(), c.FallFrom != 0 ? c.FallFrom : 144);
        if (c.Held != 0) {
            EXPECT_EQ(h.P().FX(), 20) << "no step while the shot lasts";
            EXPECT_EQ(h.P().FY(), 144) << "no jump while the shot lasts";
            EXPECT_EQ(h.P().FDir(), c.Dir) << "no turn while the shot lasts";
            h.Tick();
            EXPECT_EQ(h.P().FX(), c.Then.X);
            EXPECT_EQ(h.P().FY(), c.Then.Y);
            EXPECT_EQ(h.P().FCurImg(), c.Then.Frame);
        }
    }
}

TEST(HeroShot, SpaceHeldStartsTheNextShotOnTheTickAfterTheEnd)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, FloorTiles());
    h.KeyDown(vk::Space);
    h.Tick(50);
    EXPECT_FALSE(h.P().FHeroShoot());
    h.Tick();
    EXPECT_TRUE(h.P().FHeroShoot());
    EXPECT_EQ(h.P().FCurImg(), 9);
}

TEST(HeroDeath, FramesThenGameOverOnTheNineteenthUpdate)
{
    struct Case {
        char16_t Dir;
        int StartFrame;
        bool Shooting;
        std::vector<FrameRun> Frames;
    };
    const Case cases[] = {
        {DIR_FW, 1, false, {{23, 17}, {24, 1}, {25, 1}}},
        {DIR_BW, 11, false, {{26, 17}, {27, 1}, {28, 1}}},
        // Killed while shooting: the shot runs to its end first.
        {DIR_FW, 1, true, {{9, 25}, {10, 24}, {1, 1}, {23, 17}, {24, 1}, {25, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.StartFrame + (c.Shooting ? 100 : 0));
        TempDir dir;
        GameHarness h(dir.Path(), {}, {1920, 1080, false});
        EnterPlay(h, FloorTiles());
        h.P().FDir() = c.Dir;
        h.P().FCurImg() = static_cast<uint8_t>(c.StartFrame);
        if (c.Shooting) {
            h.P().DoShoot();
        }
        h.P().FHeroDead() = true;
        const std::vector<int> expected = Expand(c.Frames);
        std::vector<int> frames;
        for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
            h.Tick();
            frames.push_back(h.P().FCurImg());
        }
        EXPECT_TRUE(h.Messages().empty());
        EXPECT_FALSE(h.Ended());
        h.Tick();
        frames.push_back(h.P().FCurImg());
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(h.Messages(), std::vector<std::string>{"Game Over"});
        EXPECT_TRUE(h.P().FQuit());
        EXPECT_FALSE(h.Form().Timer1.Enabled());
        EXPECT_TRUE(h.Ended()) << "the program ends once the box is closed";
    }
}

TEST(HeroDeath, DeadInTheAirFallsAndDiesAfterLanding)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, FloorTiles());
    h.P().FY() = 120;
    h.P().FHeroJump() = true;
    h.P().FHeroDead() = true;
    // Lands on update 9; the death starts on the update after.
    EXPECT_EQ(TickFrames(h, 11), Expand({{21, 8}, {1, 1}, {23, 2}}));
}

TEST(HeroDeath, FallThroughAGapInTheBottomRowEndsInGameOver)
{
    std::vector<uint8_t> tiles = FloorTiles();
    tiles[73] = 0;  // cell 74: a gap in the bottom row under x 78 to 108
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, tiles);
    h.P().FX() = 90;
    h.Press(vk::Right);
    ASSERT_TRUE(h.P().FHeroJump());

    int passed = 0;  // the update on which he was first below y 167
    int update = 1;
    int32_t lowest = h.P().FY();
    while (h.Messages().empty() && update < 300) {
        h.Tick();
        ++update;
        lowest = std::max(lowest, h.P().FY());
        if (passed == 0 && h.P().FY() > 167) {
            passed = update;
        }
    }
    ASSERT_EQ(h.Messages(), std::vector<std::string>{"Game Over"});
    EXPECT_LE(update - passed, 33) << "within about a second of passing y 167";
    EXPECT_GE(h.P().FY(), GH);
    EXPECT_LT(lowest, GH + 20) << "he stops once wholly below the picture";
    EXPECT_EQ(h.P().FY(), lowest);
    EXPECT_FALSE(h.P().FHeroJump());
    EXPECT_EQ(h.P().FCurImg(), 25);
    EXPECT_TRUE(h.Ended());
}

// The headless host with one twist: while a message box is open the window
// gets a paint request, as a real window may.
class PaintingHost final : public IHost {
public:
    explicit PaintingHost(HeadlessHost& inner) : FInner(inner) {}
    TApplication* App = nullptr;
    int PaintsInBox = 0;
    std::vector<bool> TimerOnAtBox;

    void SetCaption(const std::string& caption) override { FInner.SetCaption(caption); }
    void SetClientSize(int width, int height) override { FInner.SetClientSize(width, height); }
    void SetBorderStyle(TBorderStyle style) override { FInner.SetBorderStyle(style); }
    void SetPosition(TPosition position) override { FInner.SetPosition(position); }
    void SetWindowState(TWindowState state) override { FInner.SetWindowState(state); }
    [[nodiscard]] TRect BoundsRect() const override { return FInner.BoundsRect(); }
    void SetBoundsRect(const TRect& bounds) override { FInner.SetBoundsRect(bounds); }
    [[nodiscard]] int ClientWidth() const override { return FInner.ClientWidth(); }
    [[nodiscard]] int ClientHeight() const override { return FInner.ClientHeight(); }
    void FillClientRect(const TRect& rect, TColor color) override { FInner.FillClientRect(rect, color); }
    void StretchToClient(const TRect& dest, const TBitmap& source) override { FInner.StretchToClient(dest, source); }
    void Run(TApplication& application, TForm& mainForm) override { FInner.Run(application, mainForm); }
    ITextRenderer* Text() override { return FInner.Text(); }
    [[nodiscard]] std::string ExeName() const override { return FInner.ExeName(); }

    void ShowMessage(const std::string& text) override
    {
        FInner.ShowMessage(text);
        TForm* form = App->MainForm();
        TimerOnAtBox.push_back(form->Timers().front()->Enabled());
        if (PaintsInBox < 3) {
            ++PaintsInBox;
            form->DoPaint();
        }
    }

private:
    HeadlessHost& FInner;
};

TEST(HeroDeath, PaintWhileTheGameOverBoxIsOpenShowsNoSecondBox)
{
    TempDir dir;
    HeadlessOptions options;
    options.ExeName = (dir.Path() / "ulvaren").string();
    HeadlessHost inner(options);
    PaintingHost host(inner);
    TApplication app(host);
    host.App = &app;
    const fs::path oldDir = fs::current_path();
    fs::current_path(dir.Path());
    TForm1& form = app.CreateForm<TForm1>();
    inner.Show();
    TForm1Probe p{form};
    p.FState() = TGameState::gsPlaying;
    p.FLoaded() = true;
    p.FX() = 20;
    p.FY() = 144;
    p.FDir() = DIR_FW;
    p.FCurImg() = 24;  // the second death frame: the next update ends the game
    p.FCnt() = 0.51;
    p.FHeroDead() = true;

    inner.Tick(app);
    EXPECT_EQ(inner.Messages(), std::vector<std::string>{"Game Over"});
    EXPECT_EQ(host.PaintsInBox, 1);
    EXPECT_EQ(host.TimerOnAtBox, std::vector<bool>{false});
    EXPECT_TRUE(p.FQuit());
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(inner.Tick(app));
    app.DestroyMainForm();
    fs::current_path(oldDir);
}

TEST(HeroDraw, CurrentFrameOverTheEnemiesAtHisCorner)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, {});
    TForm1Probe& p = h.P();
    for (int n = 1; n <= HSprCount; ++n) {
        p.FHeroSpr()[n] = TSprite{2, 2, std::vector<uint8_t>(4, static_cast<uint8_t>(100 + n))};
    }
    p.FEnemySpr()[1] = TSprite{40, 40, std::vector<uint8_t>(1600, 7)};
    p.FESprCount() = 1;
    TEnemy& enemy = PlaceEnemy(h, 1, 0, 130);  // lies dead under the hero
    enemy.EDead = true;
    const auto pixelAt = [&](int x, int y) {
        const uint8_t* px = p.FBuf()->ScanLine(y) + 3 * x;
        return uint32_t{px[2]} | (uint32_t{px[1]} << 8) | (uint32_t{px[0]} << 16);
    };
    struct Case {
        int Frame;
        int Expected;  // palette index seen at the hero's corner
    };
    const Case cases[] = {{1, 101}, {28, 128}, {0, 7}, {29, 7}};
    for (const Case& c : cases) {
        p.FCurImg() = static_cast<uint8_t>(c.Frame);
        p.RenderFrame();
        EXPECT_EQ(pixelAt(20, 144), p.FPal()[c.Expected]) << c.Frame;
        EXPECT_EQ(pixelAt(21, 145), p.FPal()[c.Expected]) << c.Frame;
        EXPECT_EQ(p.FCurImg(), c.Frame) << "a frame outside 1 to 28 changes nothing";
    }
}

TEST(HeroPaint, AdvancesTheWorldWithoutKeysOrContact)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, {});
    TForm1Probe& p = h.P();
    p.FY() = 100;
    p.FHeroJump() = true;
    p.FVelY() = -10.0;
    TEnemy& enemy = PlaceEnemy(h, 1, 10, 100);  // touches the hero
    h.KeyDown(vk::Right);
    h.KeyDown(vk::Space);

    h.Paint();
    EXPECT_EQ(p.FY(), 91) << "the hero's jump goes on";
    EXPECT_EQ(enemy.EX, 11) << "the enemy walks";
    EXPECT_EQ(p.FX(), 20) << "no walk";
    EXPECT_FALSE(p.FHeroShoot()) << "no shot";
    EXPECT_FALSE(p.FHeroDead()) << "no contact check";
    EXPECT_LT(p.FVelY(), 0.0);

    h.Tick();
    EXPECT_TRUE(p.FHeroDead()) << "the tick does run the contact check";
}

}  // namespace
}  // namespace ulvaren::test
