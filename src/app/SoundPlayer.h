// SPDX-License-Identifier: MIT
// The sounds heard: the game folder's WAV files handed to the backend's
// output, started as the sound watch says, and the mute key.
#pragma once

#include "app/SoundEvents.h"
#include "platform/Audio.h"

#include <functional>
#include <string>

namespace ulvaren {

// The key that mutes and unmutes: M, which the game does not use.
constexpr uint16_t MuteKey = 77;

class TSoundPlayer : public ISoundSink, public IEventHook {
public:
    // When the clips are read: at once, or at ReadClips(), for an output
    // that plays nothing before the player's first key anyway (a page),
    // where reading them would hold back the first picture.
    enum class TRead { Now, Later };

    // Reads every sound's file from gameDir into audio (which may be null:
    // no output, nothing read). Without a SOUNDS folder the game is silent;
    // a file of it missing or damaged is told to warn in one line naming it,
    // and that sound stays silent.
    TSoundPlayer(IAudio* audio, const std::string& gameDir, bool muted,
                 const std::function<void(const std::string&)>& warn, TRead read = TRead::Now);

    // Reads the clips into the output if that has not been done yet.
    void ReadClips();

    void Play(TSound sound) override;
    void Loop(TSound sound, bool on) override;
    bool AdmitKey(uint16_t key, TShiftState shift, bool down) override;

    [[nodiscard]] bool Muted() const { return FMuted; }

private:
    IAudio* FAudio;
    std::string FGameDir;
    std::function<void(const std::string&)> FWarn;
    bool FRead = false;
    bool FMuted;
    bool FMuteHeld = false;
};

}  // namespace ulvaren
