// SPDX-License-Identifier: MIT
// Loading the sound files and playing them.
#include "app/SoundPlayer.h"

#include "platform/Files.h"
#include "platform/WavFile.h"

#include <vector>

namespace ulvaren {

TSoundPlayer::TSoundPlayer(IAudio* audio, const std::string& gameDir, bool muted,
                           const std::function<void(const std::string&)>& warn, TRead read)
    : FAudio(audio), FGameDir(gameDir), FWarn(warn), FMuted(muted)
{
    if (FAudio == nullptr) {
        return;
    }
    if (read == TRead::Now) {
        ReadClips();
    }
    FAudio->SetMuted(FMuted);
}

void TSoundPlayer::ReadClips()
{
    if (FAudio == nullptr || FRead) {
        return;
    }
    FRead = true;
    std::vector<TAudioClip> clips(SoundCount);
    // A game folder without sounds is a silent game, as a level maker may
    // want it; only a folder of sounds that lacks one is worth a word.
    if (!DirectoryExists(FGameDir + "SOUNDS")) {
        // A silent game.
    } else if (const std::string fault = FolderFault(FGameDir + "SOUNDS"); !fault.empty()) {
        // Every sound would be missing, one by one.
        FWarn("no sound: the sound folder \"" + FGameDir + "SOUNDS\" cannot be read: " + fault);
    } else {
        for (std::size_t i = 0; i < SoundCount; ++i) {
            const std::string file = FGameDir + SoundFile(static_cast<TSound>(i));
            if (!FileExists(file)) {
                FWarn("no sound: \"" + file + "\" is missing");
                continue;
            }
            try {
                TAudioClip clip = ReadWav(file);
                if (clip.Rate != SoundRate) {
                    // Played at our rate it would sound at the wrong pitch.
                    FWarn("no sound: " + file + ": made at " + std::to_string(clip.Rate) +
                          " samples per second, the game plays " + std::to_string(SoundRate));
                    continue;
                }
                clips[i] = std::move(clip);
            } catch (const EWavError& error) {
                FWarn(std::string("no sound: ") + error.what());
            }
        }
    }
    for (std::size_t i = 0; i < SoundCount; ++i) {
        clips[i].Name = SoundName(static_cast<TSound>(i));
    }
    FAudio->Load(std::move(clips));
}

void TSoundPlayer::Play(TSound sound)
{
    if (FAudio != nullptr) {
        FAudio->Play(static_cast<std::size_t>(sound), false);
    }
}

void TSoundPlayer::Loop(TSound sound, bool on)
{
    if (FAudio == nullptr) {
        return;
    }
    if (on) {
        FAudio->Play(static_cast<std::size_t>(sound), true);
    } else {
        FAudio->Stop(static_cast<std::size_t>(sound));
    }
}

bool TSoundPlayer::AdmitKey(uint16_t key, TShiftState /*shift*/, bool down)
{
    if (key == MuteKey) {
        // A held key repeats; only the press counts.
        if (down && !FMuteHeld) {
            FMuted = !FMuted;
            if (FAudio != nullptr) {
                FAudio->SetMuted(FMuted);
            }
        }
        FMuteHeld = down;
    }
    return true;
}

}  // namespace ulvaren
