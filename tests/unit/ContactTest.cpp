// SPDX-License-Identifier: MIT
// Where the hero and the enemies meet: the contact box, a rising hero turned
// downwards, the target of a shot, one kill per shot, and no kill by a hero
// who has just been killed.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace ulvaren::test {
namespace {

class Contact : public ::testing::Test {
protected:
    void SetUp() override { EnterPlay(FGame, {}); }
    TForm1Probe& P() { return FGame.P(); }

    TempDir FDir;
    GameHarness FGame{FDir.Path(), {}, {1920, 1080, false}};
};

TEST_F(Contact, HeroPointStrictlyInsideTheEnemyBox)
{
    TEnemy& enemy = PlaceEnemy(FGame, 1, 100, 120);
    // With the enemy at (100, 120), contact holds for x 101 to 119 and y 109 to 131. The sweep
    // runs a few pixels past each edge on every side.
    for (int32_t x = 98; x <= 122; ++x) {
        for (int32_t y = 106; y <= 134; ++y) {
            P().FX() = x;
            P().FY() = y;
            P().FHeroDead() = false;
            P().CheckKill();
            const bool inside = x >= 101 && x <= 119 && y >= 109 && y <= 131;
            ASSERT_EQ(P().FHeroDead(), inside) << x << ", " << y;
        }
    }
    enemy.EDead = true;
    P().FX() = 110;
    P().FY() = 120;
    P().FHeroDead() = false;
    P().CheckKill();
    EXPECT_FALSE(P().FHeroDead()) << "a dead enemy touches no one";
}

TEST_F(Contact, TurnsARisingHeroDownwards)
{
    struct Case {
        bool Jump;
        double VelY;
        double After;
    };
    // Only a jumping hero moving upward has his vertical velocity negated. Falling or standing
    // keeps it as it was.
    const Case cases[] = {
        {true, -10.0, 10.0},  // touched on the tick he jumps
        {true, -3.3, 3.3},
        {true, 4.4, 4.4},     // falling goes on falling
        {false, -2.0, -2.0},  // standing keeps his velocity
    };
    PlaceEnemy(FGame, 1, 100, 120);
    // Two overlapping enemies must still flip the velocity only once. Flipping per contact would
    // turn -10 back to -10.
    PlaceEnemy(FGame, 2, 100, 120);  // a second contact changes nothing more
    for (const Case& c : cases) {
        P().FX() = 110;
        P().FY() = 120;
        P().FHeroDead() = false;
        P().FHeroJump() = c.Jump;
        P().FVelY() = c.VelY;
        P().CheckKill();
        EXPECT_TRUE(P().FHeroDead());
        EXPECT_EQ(P().FVelY(), c.After) << c.VelY;
    }
}

TEST_F(Contact, ShotKillsTheNearestCandidateOnTheSideHeFaces)
{
    struct Spot {
        int32_t X, Y;
        bool Dead = false;
    };
    struct Case {
        const char* Name;
        char16_t Dir;
        int32_t FX;
        std::vector<Spot> Enemies;  // slots 1 on
        int Killed;                 // slot, 0 for none
    };
    // In the worked example he stands at x 50 facing forward with the shot line at y 120. Slots 1
    // and 2 are both within 12 rows of the line, and slot 2 at x 60 is the nearest ahead. Thirteen
    // rows off misses, an equal x goes to the lower slot, and facing left from 150 picks 140 over
    // 100.
    const Case cases[] = {
        {"worked example", DIR_FW, 50, {{80, 130}, {60, 110}, {200, 120}}, 2},
        {"13 pixels off the line", DIR_FW, 50, {{55, 133}}, 0},
        {"12 pixels off the line", DIR_FW, 50, {{55, 108}}, 1},
        {"behind him", DIR_FW, 50, {{40, 120}}, 0},
        {"at his own x", DIR_FW, 50, {{50, 120}}, 0},
        {"same x: lower slot", DIR_FW, 50, {{90, 120}, {70, 125}, {70, 115}}, 2},
        {"facing left", DIR_BW, 150, {{100, 120}, {140, 120}, {160, 120}}, 2},
        {"a dead one is passed over", DIR_FW, 50, {{60, 120, true}, {80, 120}}, 2},
        // x 0 reads as no target yet, so the next candidate replaces it.
        {"a candidate at x 0", DIR_FW, -10, {{0, 120}, {100, 120}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EnterPlay(FGame, {});
        // Clearing every slot and count lets each case start with only its own enemies.
        P().FNEnemys() = 0;
        for (int slot = 1; slot <= MaxEnemys; ++slot) {
            P().FObjEnemy()[slot].reset();
        }
        P().FActiveEnemys() = 0;
        for (std::size_t i = 0; i < c.Enemies.size(); ++i) {
            PlaceEnemy(FGame, static_cast<int>(i + 1), c.Enemies[i].X, c.Enemies[i].Y).EDead = c.Enemies[i].Dead;
        }
        P().FX() = c.FX;
        // FY of 20 lies far from FShootY's 120, so any hit comes from the shot line alone.
        P().FY() = 20;  // the line is where the shot was fired, not where he is
        P().FDir() = c.Dir;
        P().FHeroShoot() = true;
        P().FShootY() = 120;
        P().FAKill() = false;
        const int before = P().FNEnemys();
        P().CheckKill();
        for (std::size_t i = 0; i < c.Enemies.size(); ++i) {
            const TEnemy& e = *P().FObjEnemy()[static_cast<int>(i + 1)];
            const bool killed = static_cast<int>(i + 1) == c.Killed;
            EXPECT_EQ(e.EDead, killed || c.Enemies[i].Dead) << "slot " << i + 1;
            // A kill sets the enemy's ECnt to 16, and every other slot keeps 0.
            EXPECT_EQ(e.ECnt, killed ? 16 : 0) << "slot " << i + 1;
        }
        EXPECT_EQ(P().FAKill(), c.Killed != 0);
        EXPECT_EQ(P().FNEnemys(), before - (c.Killed != 0 ? 1 : 0));
    }
}

TEST_F(Contact, OneKillPerShot)
{
    P().FESprCount() = 32;
    TEnemy& nearer = PlaceEnemy(FGame, 1, 250, 144);
    TEnemy& farther = PlaceEnemy(FGame, 2, 280, 144);
    FGame.Press(vk::Space);
    EXPECT_TRUE(nearer.EDead);
    EXPECT_EQ(nearer.EImageNum, 16) << "its first death frame in the same tick";
    EXPECT_FALSE(farther.EDead);
    // Forty-nine ticks let the shot run out, and FHeroShoot is false afterward.
    FGame.Tick(49);
    EXPECT_FALSE(P().FHeroShoot());
    EXPECT_FALSE(farther.EDead) << "the rest of the shot kills no more";
    EXPECT_EQ(P().FNEnemys(), 1);
    FGame.Press(vk::Space);
    EXPECT_TRUE(farther.EDead) << "the next shot does";
    EXPECT_EQ(P().FNEnemys(), 0);
}

TEST_F(Contact, HeroKilledOnTheTickOfHisShotKillsNoOne)
{
    // The hero at (50, 144) lies inside this enemy's box, x 41 to 59 and y 129 to 151. He dies on
    // the same tick he fires.
    PlaceEnemy(FGame, 1, 40, 140);  // touches the hero at (50, 144)
    TEnemy& inLine = PlaceEnemy(FGame, 2, 250, 144);
    P().FX() = 50;
    FGame.Press(vk::Space);
    EXPECT_TRUE(P().FHeroDead());
    FGame.Tick(10);
    EXPECT_FALSE(inLine.EDead);
    EXPECT_FALSE(P().FAKill());
}

}  // namespace
}  // namespace ulvaren::test
