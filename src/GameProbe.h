// SPDX-License-Identifier: MIT
// Reach into the game form from tests and the replay runner: every field by
// its own name, and every method. The game itself never uses this.
#pragma once

#include "GameMain.h"

#include <utility>

namespace ulvaren {

// Gives tests and the replay runner access to the form's private state. It works only because
// TForm1 names it a friend, and it holds a reference, so a probe must not outlive the form it was
// made on.
struct TForm1Probe {
    // Bound once at construction by aggregate initialisation, as in TForm1Probe{form}; it cannot
    // be rebound to another form.
    TForm1& F;

    // Each accessor returns a reference to the member itself, so assigning through it changes the
    // live form. Any rule the game's own methods keep, such as the frame buffers being sized by
    // PicturesWanted, is then the caller's to keep.
    auto& FBack() { return F.FBack; }
    auto& FBuf() { return F.FBuf; }
    auto& FPal() { return F.FPal; }
    // The key table is indexed 0 to 255 by key code. Setting an entry here acts on ProcessKeys and
    // TitleTick as a key-down would, but skips FormKeyDown's Alt+Return check.
    auto& FKeys() { return F.FKeys; }
    auto& FState() { return F.FState; }
    auto& FTitleSpr() { return F.FTitleSpr; }
    // TitleTick raises this to at most 64, and RenderTitle derives the text brightness from it.
    auto& FFadeStep() { return F.FFadeStep; }
    auto& FFullscreen() { return F.FFullscreen; }
    auto& FWindowedBounds() { return F.FWindowedBounds; }
    auto& FX() { return F.FX; }
    auto& FY() { return F.FY; }
    auto& FLastX() { return F.FLastX; }
    auto& FLastY() { return F.FLastY; }
    auto& FQuit() { return F.FQuit; }
    auto& FCurImg() { return F.FCurImg; }
    auto& FLastImg() { return F.FLastImg; }
    auto& FHeroShoot() { return F.FHeroShoot; }
    auto& FShootY() { return F.FShootY; }
    auto& FHeroJump() { return F.FHeroJump; }
    auto& FHeroDead() { return F.FHeroDead; }
    auto& FVelY() { return F.FVelY; }
    auto& FShootDelay() { return F.FShootDelay; }
    auto& FDir() { return F.FDir; }
    auto& FActiveEnemys() { return F.FActiveEnemys; }
    auto& FCnt() { return F.FCnt; }
    auto& FAKill() { return F.FAKill; }
    auto& FNEnemys() { return F.FNEnemys; }
    auto& FSceNum() { return F.FSceNum; }
    auto& FHeroSpeed() { return F.FHeroSpeed; }
    auto& FEnemySpeed() { return F.FEnemySpeed; }
    auto& FLoaded() { return F.FLoaded; }
    auto& FHeroSpr() { return F.FHeroSpr; }
    auto& FEnemySpr() { return F.FEnemySpr; }
    auto& FBgSpr() { return F.FBgSpr; }
    auto& FESprFiles() { return F.FESprFiles; }
    auto& FESprCount() { return F.FESprCount; }
    auto& FSprCount() { return F.FSprCount; }
    auto& FBgFiles() { return F.FBgFiles; }
    // This is a reference to the owning pointer, so a test can reset it or hand the form another
    // field made with std::make_unique.
    auto& FGameField() { return F.FGameField; }
    // Slots 1 to MaxEnemys, each an owning pointer that is null when empty.
    auto& FObjEnemy() { return F.FObjEnemy; }
    auto& FScenario() { return F.FScenario; }

    // Each forwarder passes its arguments on with perfect forwarding and returns through
    // decltype(auto). The call therefore has exactly the private method's parameters and result
    // type, and a wrong argument list is reported only where that forwarder is called.
    template <typename... A>
    decltype(auto) RenderTitle(A&&... a) { return F.RenderTitle(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) TitleTick(A&&... a) { return F.TitleTick(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) BuildVGAPalette(A&&... a) { return F.BuildVGAPalette(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) LoadSprite(A&&... a) { return F.LoadSprite(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) BlitSprite(A&&... a) { return F.BlitSprite(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) FieldItem(A&&... a) { return F.FieldItem(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) LoadHeroSprites(A&&... a) { return F.LoadHeroSprites(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) LoadBgSprites(A&&... a) { return F.LoadBgSprites(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) LoadEnemySprites(A&&... a) { return F.LoadEnemySprites(std::forward<A>(a)...); }
    // LoadStuffList takes its TNameArray by value, so only the pointer and capacity are copied;
    // the strings it points at are filled in place.
    template <typename... A>
    decltype(auto) LoadStuffList(A&&... a) { return F.LoadStuffList(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) LoadStuffs(A&&... a) { return F.LoadStuffs(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) RenderBackground(A&&... a) { return F.RenderBackground(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) LoadScreen(A&&... a) { return F.LoadScreen(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) RenderFrame(A&&... a) { return F.RenderFrame(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) GameInit(A&&... a) { return F.GameInit(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) ProcessKeys(A&&... a) { return F.ProcessKeys(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) DrawHeroSprites(A&&... a) { return F.DrawHeroSprites(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) DrawEnemySprites(A&&... a) { return F.DrawEnemySprites(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) CheckKill(A&&... a) { return F.CheckKill(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) MoveForward(A&&... a) { return F.MoveForward(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) MoveBackward(A&&... a) { return F.MoveBackward(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) DoJump(A&&... a) { return F.DoJump(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) DoShoot(A&&... a) { return F.DoShoot(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) DoGameOver(A&&... a) { return F.DoGameOver(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) ToggleFullscreen(A&&... a) { return F.ToggleFullscreen(std::forward<A>(a)...); }
    // GetRenderRect gives its result through the TRect passed in, so this forwarder returns void.
    template <typename... A>
    decltype(auto) GetRenderRect(A&&... a) { return F.GetRenderRect(std::forward<A>(a)...); }
    template <typename... A>
    decltype(auto) FreeEnemies(A&&... a) { return F.FreeEnemies(std::forward<A>(a)...); }
    // PresentFrame stretches FBuf onto the window canvas, so call it only after FormCreate has
    // made FBuf.
    template <typename... A>
    decltype(auto) PresentFrame(A&&... a) { return F.PresentFrame(std::forward<A>(a)...); }
};

}  // namespace ulvaren
