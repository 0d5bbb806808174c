// SPDX-License-Identifier: MIT
// One game as a libretro frontend plays it: the form on the frontend's
// backend, standing in its game folder, with the sounds of that folder, moved
// on one tick a frame. Built as the program entry builds a game, so that it
// plays exactly as the window and the replay runner do.
#pragma once

#include "platform/libretro/FrameAudio.h"
#include "platform/libretro/LibretroHost.h"
#include "platform/PadKeys.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ulvaren {

class TApplication;
class TForm1;
class TSoundPlayer;
class TSoundWatch;

struct TCoreGameSettings {
    std::string GameFolder;
    ITextRenderer* Text = nullptr;  // not owned
    int Scale = 1;
    bool Sound = true;
    std::function<void(const std::string& text)> OnMessage;  // a message box the game shows
    std::function<void(const std::string& text)> OnWarning;  // a line the desktop writes to standard error
};

class TCoreGame {
public:
    // How long a frame lasts: the game's timer period.
    static constexpr int FrameMs = 30;

    // Makes the game folder current (the game reads its title picture from
    // there) and creates the form. Raises std::runtime_error when the folder
    // cannot be made current.
    explicit TCoreGame(TCoreGameSettings settings);
    ~TCoreGame();
    TCoreGame(const TCoreGame&) = delete;
    TCoreGame& operator=(const TCoreGame&) = delete;

    // The keys that changed since the last frame, then one tick. Nothing
    // happens once the game has ended.
    void Frame(const TKeyChanges& changes);
    // The game has ended, as the program would have: its form is gone.
    [[nodiscard]] bool Ended() const { return FForm == nullptr; }

    // The running game as a saved game's bytes, into out (which keeps its
    // room from one save to the next); false once the game has ended.
    bool SaveState(std::vector<uint8_t>& out);
    // Goes on from a saved game: empty when done, otherwise why not, and the
    // game goes on as it was. Once loaded, the game holds no key of the pad:
    // the next frame's changes are to be taken from no button held.
    [[nodiscard]] std::string LoadState(std::span<const uint8_t> bytes);

    LibretroHost& Host() { return FHost; }
    FrameAudio& Audio() { return FAudio; }
    void SetSound(bool on) { FAudio.SetMuted(!on); }

private:
    LibretroHost FHost;
    FrameAudio FAudio{FrameMs};
    std::string FOldDir;
    std::unique_ptr<TApplication> FApp;
    TForm1* FForm = nullptr;
    std::unique_ptr<TSoundPlayer> FSound;
    std::unique_ptr<TSoundWatch> FSoundWatch;
};

}  // namespace ulvaren
