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
    // Reads every sound's file from gameDir into audio (which may be null:
    // no output, nothing read). Without a SOUNDS folder the game is silent;
    // a file of it missing or damaged is told to warn in one line naming it,
    // and that sound stays silent.
    TSoundPlayer(IAudio* audio, const std::string& gameDir, bool muted,
                 const std::function<void(const std::string&)>& warn);

    void Play(TSound sound) override;
    void Loop(TSound sound, bool on) override;
    bool AdmitKey(uint16_t key, TShiftState shift, bool down) override;

    [[nodiscard]] bool Muted() const { return FMuted; }

private:
    IAudio* FAudio;
    bool FMuted;
    bool FMuteHeld = false;
};

}  // namespace ulvaren
