// SPDX-License-Identifier: MIT
// When a sound plays, read off the game's state as each tick and key leaves
// it: the game's rules know nothing of sound, and every backend hears the
// same sounds at the same moments. A paint is never heard: what it moved on
// is heard with the next tick.
#pragma once

#include "platform/EventHook.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ulvaren {

class TForm1;

enum class TSound : uint8_t {
    Title,      // the tune, looped while the title screen shows
    Start,      // the game leaves the title screen
    Jump,       // the hero leaves the ground upwards
    Shot,       // a shot starts
    EnemyHit,   // a shot kills an enemy: its death frames begin
    EnemyDies,  // the enemy's death frames have ended: it lies still
    HeroDies,   // the hero is dead
    Screen,     // the next screen of the level
    Level,      // the next level
    Won,        // no level is left: every level is done
};
constexpr std::size_t SoundCount = 10;

// The sound's name: in the sound log, and in lower case its source file's
// (jump: data/sounds/jump.snd).
std::string_view SoundName(TSound sound);
// Its file in the game folder: "SOUNDS/JUMP.WAV".
std::string SoundFile(TSound sound);

// What the sounds are read off, copied out of the form; holds no pointer.
struct TSoundState {
    enum class TFoe : uint8_t { None, Alive, Dying, Dead };
    bool Title = true;
    bool Loaded = false;
    bool ScenarioOpen = false;
    int64_t ScreenAt = -1;  // where the scenario stream stands: one place per screen
    uint8_t Level = 0;
    bool Rising = false;    // in the air and going up
    bool Shooting = false;
    uint8_t ShootDelay = 0;
    bool HeroDead = false;
    std::array<TFoe, 5> Foes{};
};

TSoundState ReadSoundState(TForm1& form);

// The sounds that start between two states, in a fixed-size list.
struct TSoundList {
    std::array<TSound, SoundCount> Items{};
    std::size_t Count = 0;
    void Add(TSound sound)
    {
        if (Count < Items.size()) {
            Items[Count++] = sound;
        }
    }
};
TSoundList SoundsBetween(const TSoundState& before, const TSoundState& after);

// Where the sounds go: the backend's output, or a log.
class ISoundSink {
public:
    ISoundSink() = default;
    ISoundSink(const ISoundSink&) = delete;
    ISoundSink& operator=(const ISoundSink&) = delete;
    virtual ~ISoundSink() = default;
    virtual void Play(TSound sound) = 0;
    // The title tune: on when the title screen shows, off when it goes.
    virtual void Loop(TSound sound, bool on) = 0;
};

// The hook that watches the form and tells the sink.
class TSoundWatch : public IEventHook {
public:
    TSoundWatch(TForm1& form, ISoundSink& sink);
    void Handled(TFormEventKind kind) override;
    void MessageShowing() override;
    void WindowClosed() override;

private:
    void Observe();

    TForm1& FForm;
    ISoundSink& FSink;
    TSoundState FLast;
    bool FClosed = false;
};

}  // namespace ulvaren
