// SPDX-License-Identifier: MIT
// A saved game as read from its bytes, checked but not yet in play.
#pragma once

#include "GameMain.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ulvaren {

struct THeroState {
    int32_t X, Y, LastX, LastY;
    uint8_t CurImg, LastImg;
    bool Shoot;
    int32_t ShootY;
    bool Jump, Dead;
    double VelY;
    uint8_t ShootDelay;
    uint16_t Dir;
    uint8_t ActiveEnemys;
    double Cnt;
    bool AKill;
    uint8_t NEnemys, SceNum, HeroSpeed, EnemySpeed;
};

struct TSavedGame {
    TGameState State = TGameState::gsTitle;
    int32_t FadeStep = 0;
    bool Quit = false;
    bool Loaded = false;
    bool TimerOn = false;
    std::array<bool, 256> Keys{};
    THeroState Hero{};
    std::array<std::optional<TEnemy>, MaxEnemys> Enemies;
    std::optional<std::array<uint8_t, 80>> Field;
    uint64_t TitleHash = 0;
    uint8_t FirstBankLevel = 0;  // 0: no bank loaded
    uint8_t LastBankLevel = 0;
    std::vector<std::string> EnemyNames;
    std::vector<std::string> TileNames;
    std::array<uint64_t, HSprCount> HeroHashes{};
    std::array<uint64_t, 255> EnemyHashes{};
    std::array<uint64_t, 50> TileHashes{};
    std::optional<std::string> ScenarioName;
    int64_t ScenarioSize = 0;
    int64_t ScenarioPosition = 0;
    uint64_t ScenarioHash = 0;
};

// What a saved game holds of a picture: its size and palette indices.
uint64_t StateSpriteHash(const TSprite& s);
// The bytes of an open file from its start; the stream is left where it was.
uint64_t StateStreamHash(TFileStream& stream);

// Reads and checks bytes SaveState made; raises EStateError saying what is
// wrong with them.
TSavedGame ParseState(std::span<const uint8_t> bytes);

}  // namespace ulvaren
