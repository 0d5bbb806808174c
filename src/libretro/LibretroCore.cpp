// SPDX-License-Identifier: MIT
// The libretro core's entry points: the frontend calls in here, and one game
// at a time is played on the frontend's backend, one tick per frame. The
// interface is plain C with no context of its own, so the frontend's
// callbacks and the running game live in this file's one instance.
#include "libretro/CoreGame.h"
#include "platform/libretro/CorePath.h"
#include "platform/libretro/RetroPad.h"

#include "GameMain.h"
#include "platform/GameFolder.h"

#include <libretro.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using ulvaren::TCoreGame;

constexpr const char* SoundOption = "ulvaren_sound";
constexpr const char* ScaleOption = "ulvaren_scale";
constexpr int LargestScale = 4;
// How long a message box stays on the frontend's screen: about six seconds.
constexpr unsigned MessageFrames = 200;

struct TCore {
    retro_environment_t Environment = nullptr;
    retro_video_refresh_t Video = nullptr;
    retro_audio_sample_batch_t AudioBatch = nullptr;
    retro_input_poll_t InputPoll = nullptr;
    retro_input_state_t InputState = nullptr;
    retro_log_printf_t Log = nullptr;

    std::unique_ptr<ulvaren::ITextRenderer> Text;
    std::string Folder;  // of the game loaded
    std::unique_ptr<TCoreGame> Game;
    ulvaren::TRetroPad Pad;
    bool ShutdownAsked = false;
    std::vector<uint8_t> State;  // the last state saved, its room kept
};

TCore Core;

void Say(retro_log_level level, const std::string& text)
{
    if (Core.Log != nullptr) {
        Core.Log(level, "%s\n", text.c_str());
    } else {
        std::fprintf(stderr, "ulvaren: %s\n", text.c_str());
    }
}

void ShowOnScreen(const std::string& text)
{
    Say(RETRO_LOG_INFO, text);
    const retro_message message{text.c_str(), MessageFrames};
    Core.Environment(RETRO_ENVIRONMENT_SET_MESSAGE, const_cast<retro_message*>(&message));
}

std::string Variable(const char* key, const char* fallback)
{
    retro_variable variable{key, nullptr};
    if (Core.Environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) && variable.value != nullptr) {
        return variable.value;
    }
    return fallback;
}

bool SoundOn()
{
    return Variable(SoundOption, "on") != "off";
}

int ChosenScale()
{
    const std::string value = Variable(ScaleOption, "1");
    const int scale = value.size() == 1 ? value[0] - '0' : 1;
    return scale >= 1 && scale <= LargestScale ? scale : 1;
}

retro_game_geometry Geometry(int scale)
{
    retro_game_geometry geometry{};
    geometry.base_width = static_cast<unsigned>(ulvaren::GW * scale);
    geometry.base_height = static_cast<unsigned>(ulvaren::GH * scale);
    geometry.max_width = static_cast<unsigned>(ulvaren::GW * LargestScale);
    geometry.max_height = static_cast<unsigned>(ulvaren::GH * LargestScale);
    geometry.aspect_ratio = static_cast<float>(ulvaren::GW) / static_cast<float>(ulvaren::GH);
    return geometry;
}

void ApplyOptions()
{
    bool updated = false;
    if (!Core.Environment(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) || !updated || !Core.Game) {
        return;
    }
    Core.Game->SetSound(SoundOn());
    const int scale = ChosenScale();
    if (scale != Core.Game->Host().Scale()) {
        Core.Game->Host().SetScale(scale);
        retro_game_geometry geometry = Geometry(scale);
        Core.Environment(RETRO_ENVIRONMENT_SET_GEOMETRY, &geometry);
    }
}

// The bundled episode: beside the core in the build tree, where the
// installation puts the game's data once installed.
std::string EpisodeFolder()
{
    const std::string core = ulvaren::CoreLibraryPath();
    if (core.empty()) {
        return std::filesystem::current_path().string();
    }
    return std::filesystem::path(ulvaren::InstalledGameExeName(core, ULVAREN_CORE_TO_GAME)).parent_path().string();
}

void StartGame()
{
    Core.Game.reset();
    Core.Pad = ulvaren::TRetroPad{};
    Core.ShutdownAsked = false;
    ulvaren::TCoreGameSettings settings;
    settings.GameFolder = Core.Folder;
    settings.Text = Core.Text.get();
    settings.Scale = ChosenScale();
    settings.Sound = SoundOn();
    settings.OnMessage = ShowOnScreen;
    settings.OnWarning = [](const std::string& text) { Say(RETRO_LOG_WARN, text); };
    Core.Game = std::make_unique<TCoreGame>(settings);
}

uint32_t HeldButtons()
{
    uint32_t held = 0;
    for (const ulvaren::TRetroButton& button : ulvaren::RetroButtons()) {
        if (Core.InputState(0, RETRO_DEVICE_JOYPAD, 0, button.Id) != 0) {
            held |= 1U << button.Id;
        }
    }
    return held;
}

void DescribeInput()
{
    std::vector<retro_input_descriptor> descriptors;
    for (const ulvaren::TRetroButton& button : ulvaren::RetroButtons()) {
        descriptors.push_back({0, RETRO_DEVICE_JOYPAD, 0, button.Id, button.Description});
    }
    descriptors.push_back({0, 0, 0, 0, nullptr});
    Core.Environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, descriptors.data());
}

}  // namespace

extern "C" {

RETRO_API unsigned retro_api_version()
{
    return RETRO_API_VERSION;
}

RETRO_API void retro_set_environment(retro_environment_t environment)
{
    Core.Environment = environment;
    bool noGame = true;
    environment(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &noGame);
    static const retro_variable variables[] = {
        {SoundOption, "Sound; on|off"},
        {ScaleOption, "Picture scale; 1|2|3|4"},
        {nullptr, nullptr},
    };
    environment(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(variables));
    retro_log_callback log{};
    Core.Log = environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) ? log.log : nullptr;
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t video)
{
    Core.Video = video;
}

RETRO_API void retro_set_audio_sample(retro_audio_sample_t /*sample*/) {}

RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t batch)
{
    Core.AudioBatch = batch;
}

RETRO_API void retro_set_input_poll(retro_input_poll_t poll)
{
    Core.InputPoll = poll;
}

RETRO_API void retro_set_input_state(retro_input_state_t state)
{
    Core.InputState = state;
}

RETRO_API void retro_init()
{
    Core.Text = ulvaren::CreateTextRenderer();
}

RETRO_API void retro_deinit()
{
    Core.Game.reset();
    Core.Text.reset();
}

RETRO_API void retro_get_system_info(retro_system_info* info)
{
    std::memset(info, 0, sizeof(*info));
    info->library_name = "Ulvaren";
    info->library_version = ULVAREN_VERSION;
    info->valid_extensions = "sf!|stf|itm|pic";
    info->need_fullpath = true;
    info->block_extract = true;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info)
{
    std::memset(info, 0, sizeof(*info));
    info->geometry = Geometry(Core.Game ? Core.Game->Host().Scale() : ChosenScale());
    info->timing.fps = 1000.0 / TCoreGame::FrameMs;
    info->timing.sample_rate = ulvaren::SoundRate;
}

RETRO_API void retro_set_controller_port_device(unsigned /*port*/, unsigned /*device*/) {}

RETRO_API bool retro_load_game(const retro_game_info* game)
{
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!Core.Environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
        Say(RETRO_LOG_ERROR, "the frontend does not take XRGB8888 pictures");
        return false;
    }
    DescribeInput();
    try {
        // Any file of a game folder stands for the folder.
        Core.Folder = game != nullptr && game->path != nullptr
                          ? std::filesystem::absolute(game->path).parent_path().string()
                          : EpisodeFolder();
        StartGame();
        return true;
    } catch (const std::exception& error) {
        Say(RETRO_LOG_ERROR, error.what());
        Core.Game.reset();
        return false;
    }
}

RETRO_API bool retro_load_game_special(unsigned /*type*/, const retro_game_info* /*info*/, size_t /*count*/)
{
    return false;
}

RETRO_API void retro_unload_game()
{
    Core.Game.reset();
}

RETRO_API void retro_reset()
{
    if (!Core.Game) {
        return;
    }
    try {
        StartGame();
    } catch (const std::exception& error) {
        Say(RETRO_LOG_ERROR, error.what());
    }
}

RETRO_API void retro_run()
{
    Core.InputPoll();
    if (!Core.Game) {
        return;
    }
    bool failed = false;
    try {
        ApplyOptions();
        Core.Game->Frame(Core.Pad.Update(HeldButtons()));
    } catch (const std::exception& error) {
        // The game reports its own errors in its boxes; what escapes them
        // must not cross into the frontend, which would end with it.
        Say(RETRO_LOG_ERROR, error.what());
        failed = true;
    }
    if ((failed || Core.Game->Ended()) && !Core.ShutdownAsked) {
        // As the program ends with its game.
        Core.ShutdownAsked = true;
        Core.Environment(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
    }
    const ulvaren::LibretroHost& host = Core.Game->Host();
    Core.Video(host.Picture().data(), static_cast<unsigned>(host.ClientWidth()),
               static_cast<unsigned>(host.ClientHeight()), host.Pitch());
    const std::span<const int16_t> samples = Core.Game->Audio().NextFrame();
    if (Core.AudioBatch != nullptr) {
        Core.AudioBatch(samples.data(), samples.size() / 2);
    }
}

RETRO_API unsigned retro_get_region()
{
    return RETRO_REGION_NTSC;
}

// Save states, rewind and run-ahead: the frontend asks for the size once and
// keeps a buffer of it, so the size is a bound every state of a game stays
// within (a state of the bundled episode is some 4 KiB; the names of its
// lists are what can make one longer). The room after the state is zeros.
constexpr std::size_t StateRoom = 64 * 1024;
// Where a saved game says how long its body is, and how long its header is.
constexpr std::size_t StateLengthAt = 12;
constexpr std::size_t StateHeaderSize = 20;

RETRO_API size_t retro_serialize_size()
{
    return Core.Game ? StateRoom : 0;
}

RETRO_API bool retro_serialize(void* data, size_t size)
{
    if (!Core.Game || data == nullptr || !Core.Game->SaveState(Core.State)) {
        return false;
    }
    if (Core.State.size() > size) {
        Say(RETRO_LOG_ERROR, "the game's state (" + std::to_string(Core.State.size()) + " bytes) does not fit in " +
                                 std::to_string(size) + " bytes");
        return false;
    }
    auto* out = static_cast<uint8_t*>(data);
    std::copy(Core.State.begin(), Core.State.end(), out);
    std::fill(out + Core.State.size(), out + size, uint8_t{0});
    return true;
}

RETRO_API bool retro_unserialize(const void* data, size_t size)
{
    if (!Core.Game || data == nullptr) {
        return false;
    }
    std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
    // The zeros after the state are the frontend's room, not the state's.
    if (size >= StateHeaderSize) {
        uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            length |= static_cast<uint32_t>(bytes[StateLengthAt + i]) << (8 * i);
        }
        if (length <= size - StateHeaderSize) {
            bytes = bytes.first(StateHeaderSize + length);
        }
    }
    const std::string fault = Core.Game->LoadState(bytes);
    if (!fault.empty()) {
        Say(RETRO_LOG_ERROR, fault);
        return false;
    }
    Core.Pad = ulvaren::TRetroPad{};
    return true;
}

RETRO_API void retro_cheat_reset() {}

RETRO_API void retro_cheat_set(unsigned /*index*/, bool /*enabled*/, const char* /*code*/) {}

RETRO_API void* retro_get_memory_data(unsigned /*id*/)
{
    return nullptr;
}

RETRO_API size_t retro_get_memory_size(unsigned /*id*/)
{
    return 0;
}

}  // extern "C"
