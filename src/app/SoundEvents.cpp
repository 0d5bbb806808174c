// SPDX-License-Identifier: MIT
// The sound rules: each a change between two states of the game.
#include "app/SoundEvents.h"

#include "GameMain.h"
#include "GameProbe.h"

#include <cctype>
#include <string>

namespace ulvaren {

namespace {

constexpr std::array<std::string_view, SoundCount> Names = {"title",     "start",     "jump",     "shot",
                                                            "enemyhit",  "enemydies", "herodies", "screen",
                                                            "level",     "won"};

TSoundState::TFoe FoeOf(const PEnemy& enemy)
{
    if (!enemy) {
        return TSoundState::TFoe::None;
    }
    if (!enemy->EDead) {
        return TSoundState::TFoe::Alive;
    }
    return enemy->ECnt > 0 ? TSoundState::TFoe::Dying : TSoundState::TFoe::Dead;
}

void AddFoeSounds(const TSoundState& before, const TSoundState& after, TSoundList& sounds)
{
    using TFoe = TSoundState::TFoe;
    bool hit = false;
    bool dies = false;
    for (std::size_t i = 0; i < after.Foes.size(); ++i) {
        hit = hit || (before.Foes[i] == TFoe::Alive && (after.Foes[i] == TFoe::Dying || after.Foes[i] == TFoe::Dead));
        dies = dies || (before.Foes[i] == TFoe::Dying && after.Foes[i] == TFoe::Dead);
    }
    // Several enemies at once sound as one: a shot kills one, and two that
    // lie still together need not be heard twice.
    if (hit) {
        sounds.Add(TSound::EnemyHit);
    }
    if (dies) {
        sounds.Add(TSound::EnemyDies);
    }
}

}  // namespace

std::string_view SoundName(TSound sound)
{
    return Names.at(static_cast<std::size_t>(sound));
}

std::string SoundFile(TSound sound)
{
    std::string file = "SOUNDS/";
    for (const char c : SoundName(sound)) {
        file += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return file + ".WAV";
}

TSoundState ReadSoundState(TForm1& form)
{
    TForm1Probe probe{form};
    TSoundState state;
    state.Title = probe.FState() == TGameState::gsTitle;
    state.Loaded = probe.FLoaded();
    state.ScenarioOpen = probe.FScenario() != nullptr;
    state.ScreenAt = state.ScenarioOpen ? probe.FScenario()->Position() : -1;
    state.Level = probe.FSceNum();
    state.Rising = probe.FHeroJump() && probe.FVelY() < 0.0;
    state.Shooting = probe.FHeroShoot();
    state.ShootDelay = probe.FShootDelay();
    state.HeroDead = probe.FHeroDead();
    for (int i = 1; i <= MaxEnemys; ++i) {
        state.Foes[static_cast<std::size_t>(i - 1)] = FoeOf(probe.FObjEnemy()[i]);
    }
    return state;
}

TSoundList SoundsBetween(const TSoundState& before, const TSoundState& after)
{
    TSoundList sounds;
    if (after.Title) {
        return sounds;
    }
    if (before.Title) {
        // Only the start is heard as the game begins; a game that cannot
        // begin (its first level missing) starts no sound at all.
        if (after.Loaded) {
            sounds.Add(TSound::Start);
        }
        return sounds;
    }
    const bool sameScreen = after.Level == before.Level && after.ScreenAt == before.ScreenAt;
    if (after.Level != before.Level) {
        sounds.Add(after.ScenarioOpen ? TSound::Level : TSound::Won);
    } else if (!sameScreen) {
        sounds.Add(TSound::Screen);
    }
    if (after.Rising && !before.Rising) {
        sounds.Add(TSound::Jump);
    }
    if (after.Shooting && (!before.Shooting || after.ShootDelay > before.ShootDelay)) {
        sounds.Add(TSound::Shot);
    }
    // The enemies of another screen are other enemies.
    if (sameScreen) {
        AddFoeSounds(before, after, sounds);
    }
    if (after.HeroDead && !before.HeroDead) {
        sounds.Add(TSound::HeroDies);
    }
    return sounds;
}

TSoundWatch::TSoundWatch(TForm1& form, ISoundSink& sink) : FForm(form), FSink(sink), FLast(ReadSoundState(form))
{
    if (FLast.Title) {
        FSink.Loop(TSound::Title, true);
    }
}

void TSoundWatch::Handled(TFormEventKind kind)
{
    if (kind != TFormEventKind::Paint) {
        Observe();
    }
}

void TSoundWatch::MessageShowing()
{
    // The game's boxes hold the tick that shows them: what led to the box is
    // heard as it opens, not once it is closed.
    Observe();
}

void TSoundWatch::WindowClosed()
{
    FClosed = true;
}

void TSoundWatch::Observe()
{
    if (FClosed) {
        return;
    }
    const TSoundState now = ReadSoundState(FForm);
    if (FLast.Title && !now.Title) {
        FSink.Loop(TSound::Title, false);
    }
    const TSoundList sounds = SoundsBetween(FLast, now);
    for (std::size_t i = 0; i < sounds.Count; ++i) {
        FSink.Play(sounds.Items[i]);
    }
    FLast = now;
}

}  // namespace ulvaren
