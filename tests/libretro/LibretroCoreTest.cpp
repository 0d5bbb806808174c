// SPDX-License-Identifier: MIT
// The built core opened as a frontend opens it, and played: the bundled
// solution through the RetroPad must give, tick for tick, the pictures and the
// ending the replay runner gives for the same script.
#include "AllocationCounter.h"
#include "GameHarness.h"
#include "GameProbe.h"
#include "Runner.h"
#include "Script.h"

#include <gtest/gtest.h>
#include <libretro.h>

#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using ulvaren::replay::TCommand;
using ulvaren::replay::TCommandKind;

// The entry points a frontend calls, looked up in the library.
struct CoreApi {
    void (*SetEnvironment)(retro_environment_t);
    void (*SetVideo)(retro_video_refresh_t);
    void (*SetAudioBatch)(retro_audio_sample_batch_t);
    void (*SetInputPoll)(retro_input_poll_t);
    void (*SetInputState)(retro_input_state_t);
    void (*Init)();
    void (*Deinit)();
    void (*AvInfo)(retro_system_av_info*);
    bool (*LoadGame)(const retro_game_info*);
    void (*UnloadGame)();
    void (*Run)();
    size_t (*SerializeSize)();
    bool (*Serialize)(void*, size_t);
    bool (*Unserialize)(const void*, size_t);
};

// What a frontend sees of the core and gives it. The interface has no
// context pointer: the callbacks reach the one frontend through Current.
struct Frontend {
    static inline Frontend* Current = nullptr;

    std::map<std::string, std::string> Options{{"ulvaren_sound", "on"}, {"ulvaren_scale", "1"}};
    bool OptionsChanged = false;
    uint32_t Held = 0;  // RetroPad buttons, one bit per RETRO_DEVICE_ID_JOYPAD_*
    bool NoGame = false;
    std::set<unsigned> Described;
    std::vector<std::string> Messages;
    std::vector<std::string> Logged;
    bool Shutdown = false;
    unsigned Width = 0;
    unsigned Height = 0;
    std::vector<uint32_t> Picture;  // the last frame, rows without gaps
    int64_t AudioFrames = 0;
    bool Heard = false;

    static bool Environment(unsigned command, void* data)
    {
        Frontend& self = *Current;
        switch (command) {
        case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
            self.NoGame = *static_cast<const bool*>(data);
            return true;
        case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
            return *static_cast<const retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
        case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
            for (auto* d = static_cast<const retro_input_descriptor*>(data); d->description != nullptr; ++d) {
                self.Described.insert(d->id);
            }
            return true;
        case RETRO_ENVIRONMENT_SET_VARIABLES:
            return true;
        case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
            static_cast<retro_log_callback*>(data)->log = Log;
            return true;
        case RETRO_ENVIRONMENT_GET_VARIABLE: {
            auto* variable = static_cast<retro_variable*>(data);
            const auto found = self.Options.find(variable->key);
            variable->value = found == self.Options.end() ? nullptr : found->second.c_str();
            return found != self.Options.end();
        }
        case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
            *static_cast<bool*>(data) = self.OptionsChanged;
            self.OptionsChanged = false;
            return true;
        case RETRO_ENVIRONMENT_SET_GEOMETRY:
            return true;
        case RETRO_ENVIRONMENT_SET_MESSAGE:
            self.Messages.emplace_back(static_cast<const retro_message*>(data)->msg);
            return true;
        case RETRO_ENVIRONMENT_SHUTDOWN:
            self.Shutdown = true;
            return true;
        default:
            return false;
        }
    }
    static void Video(const void* data, unsigned width, unsigned height, size_t pitch)
    {
        Frontend& self = *Current;
        self.Width = width;
        self.Height = height;
        self.Picture.resize(static_cast<std::size_t>(width) * height);
        for (unsigned y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data) + y * pitch);
            std::copy(row, row + width, self.Picture.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
    }
    static size_t AudioBatch(const int16_t* data, size_t frames)
    {
        Frontend& self = *Current;
        self.AudioFrames += static_cast<int64_t>(frames);
        for (size_t i = 0; i < 2 * frames; ++i) {
            self.Heard = self.Heard || data[i] != 0;
        }
        return frames;
    }
    static void Log(retro_log_level /*level*/, const char* format, ...)
    {
        std::array<char, 1024> line{};
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line.data(), line.size(), format, arguments);
        va_end(arguments);
        Current->Logged.emplace_back(line.data());
    }
    static void InputPoll() {}
    static int16_t InputState(unsigned port, unsigned device, unsigned /*index*/, unsigned id)
    {
        return port == 0 && device == RETRO_DEVICE_JOYPAD && ((Current->Held >> id) & 1U) != 0 ? 1 : 0;
    }
};

template <typename F>
F Entry(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        throw std::runtime_error(std::string("the core has no ") + name);
    }
    return reinterpret_cast<F>(symbol);
}

// The core loaded, initialised and holding the frontend's callbacks; unloaded
// at the end.
class LoadedCore {
public:
    explicit LoadedCore(Frontend& frontend)
        : FLibrary(dlopen(ULVAREN_CORE, RTLD_NOW | RTLD_LOCAL), [](void* l) {
              if (l != nullptr) {
                  dlclose(l);
              }
          })
    {
        if (!FLibrary) {
            throw std::runtime_error(std::string("dlopen: ") + dlerror());
        }
        void* l = FLibrary.get();
        Api = {Entry<decltype(Api.SetEnvironment)>(l, "retro_set_environment"),
               Entry<decltype(Api.SetVideo)>(l, "retro_set_video_refresh"),
               Entry<decltype(Api.SetAudioBatch)>(l, "retro_set_audio_sample_batch"),
               Entry<decltype(Api.SetInputPoll)>(l, "retro_set_input_poll"),
               Entry<decltype(Api.SetInputState)>(l, "retro_set_input_state"),
               Entry<decltype(Api.Init)>(l, "retro_init"),
               Entry<decltype(Api.Deinit)>(l, "retro_deinit"),
               Entry<decltype(Api.AvInfo)>(l, "retro_get_system_av_info"),
               Entry<decltype(Api.LoadGame)>(l, "retro_load_game"),
               Entry<decltype(Api.UnloadGame)>(l, "retro_unload_game"),
               Entry<decltype(Api.Run)>(l, "retro_run"),
               Entry<decltype(Api.SerializeSize)>(l, "retro_serialize_size"),
               Entry<decltype(Api.Serialize)>(l, "retro_serialize"),
               Entry<decltype(Api.Unserialize)>(l, "retro_unserialize")};
        Frontend::Current = &frontend;
        Api.SetEnvironment(Frontend::Environment);
        Api.SetVideo(Frontend::Video);
        Api.SetAudioBatch(Frontend::AudioBatch);
        Api.SetInputPoll(Frontend::InputPoll);
        Api.SetInputState(Frontend::InputState);
        Api.Init();
    }
    ~LoadedCore()
    {
        if (FLoaded) {
            Api.UnloadGame();
        }
        Api.Deinit();
        Frontend::Current = nullptr;
    }
    LoadedCore(const LoadedCore&) = delete;
    LoadedCore& operator=(const LoadedCore&) = delete;

    bool Load(const char* path)
    {
        retro_game_info info{};
        info.path = path;
        FLoaded = Api.LoadGame(path == nullptr ? nullptr : &info);
        return FLoaded;
    }

    CoreApi Api{};

private:
    std::unique_ptr<void, void (*)(void*)> FLibrary;
    bool FLoaded = false;
};

// The pad buttons the test holds for the keys the solution uses.
uint32_t ButtonFor(uint16_t key)
{
    switch (key) {
    case 37:
        return 1U << RETRO_DEVICE_ID_JOYPAD_LEFT;
    case 39:
        return 1U << RETRO_DEVICE_ID_JOYPAD_RIGHT;
    case 38:
        return 1U << RETRO_DEVICE_ID_JOYPAD_B;
    case 32:
        return 1U << RETRO_DEVICE_ID_JOYPAD_Y;
    case 13:
        return 1U << RETRO_DEVICE_ID_JOYPAD_START;
    case 27:
        return 1U << RETRO_DEVICE_ID_JOYPAD_SELECT;
    default:
        throw std::runtime_error("no RetroPad button holds key " + std::to_string(key));
    }
}

// The frame buffer as the core hands it out, 0x00RRGGBB.
std::vector<uint32_t> AsXrgb(const ulvaren::TBitmap& frame)
{
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(frame.Width()) * frame.Height());
    for (int y = 0; y < frame.Height(); ++y) {
        const uint8_t* row = frame.ScanLine(y);
        for (int x = 0; x < frame.Width(); ++x) {
            pixels.push_back((uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x]);
        }
    }
    return pixels;
}

std::vector<TCommand> Solution()
{
    std::ifstream in(ULVAREN_SOLUTION, std::ios::binary);
    return ulvaren::replay::ParseScript(in);
}

TEST(LibretroCore, PlaysTheBundledSolutionAsTheReplayRunnerDoes)
{
    Frontend frontend;
    LoadedCore core(frontend);
    ASSERT_TRUE(frontend.NoGame);
    ASSERT_TRUE(core.Load(nullptr)) << "the bundled episode is played without content";
    retro_system_av_info av{};
    core.Api.AvInfo(&av);
    EXPECT_DOUBLE_EQ(av.timing.fps, 1000.0 / 30);
    EXPECT_EQ(av.timing.sample_rate, 22050.0);
    EXPECT_EQ(av.geometry.base_width, 320U);
    EXPECT_EQ(av.geometry.base_height, 200U);
    for (const unsigned id : {RETRO_DEVICE_ID_JOYPAD_LEFT, RETRO_DEVICE_ID_JOYPAD_RIGHT, RETRO_DEVICE_ID_JOYPAD_UP,
                              RETRO_DEVICE_ID_JOYPAD_B, RETRO_DEVICE_ID_JOYPAD_A, RETRO_DEVICE_ID_JOYPAD_Y,
                              RETRO_DEVICE_ID_JOYPAD_START, RETRO_DEVICE_ID_JOYPAD_SELECT}) {
        EXPECT_TRUE(frontend.Described.count(id)) << "button " << id << " has no input descriptor";
    }

    ulvaren::replay::TRunnerSettings settings;
    settings.GameDir = ULVAREN_GAME_DIR;
    ulvaren::replay::TReplayRunner runner(settings, nullptr);
    runner.Start();
    int64_t ticks = 0;
    int64_t endedAt = -1;
    for (const TCommand& command : Solution()) {
        if (command.Kind == TCommandKind::Down || command.Kind == TCommandKind::Up) {
            const uint32_t button = ButtonFor(command.Key);
            frontend.Held = command.Kind == TCommandKind::Down ? frontend.Held | button : frontend.Held & ~button;
            runner.Run(command);
            continue;
        }
        ASSERT_EQ(command.Kind, TCommandKind::Tick) << "line " << command.Line << ": the core has only ticks";
        TCommand one = command;
        one.Count = 1;
        for (int64_t i = 0; i < command.Count && endedAt < 0; ++i) {
            ++ticks;
            core.Api.Run();
            runner.Run(one);
            // The runner's form goes with the tick that ends the game.
            if (!runner.Ended()) {
                ASSERT_TRUE(frontend.Picture == AsXrgb(*ulvaren::TForm1Probe{*runner.Form()}.FBuf()))
                    << "tick " << ticks << " (line " << command.Line << ") shows another picture";
            }
            if (runner.Ended()) {
                endedAt = ticks;
            }
            ASSERT_EQ(frontend.Shutdown, runner.Ended()) << "tick " << ticks << ": the game ended on one side only";
        }
    }
    ASSERT_GT(endedAt, 0) << "the solution does not end the game";
    EXPECT_EQ(frontend.Messages, std::vector<std::string>{"You completed all levels!"});
    EXPECT_EQ(frontend.AudioFrames, ticks * 30 * 22050 / 1000) << "one frame's share of the stream a frame";
    EXPECT_TRUE(frontend.Heard) << "the shots and deaths are heard";
}

// The first frames of the title, as the frontend is shown them.
struct TitleFrames {
    unsigned Width = 0;
    unsigned Height = 0;
    std::vector<uint32_t> Picture;
    bool Heard = false;
    int64_t LoadAllocations = 0;   // while the game was loaded
    int64_t FrameAllocations = 0;  // in the title's frames once it is up
};

TitleFrames PlayTitle(const char* content, const std::string& scale, const std::string& sound)
{
    Frontend frontend;
    frontend.Options["ulvaren_scale"] = scale;
    frontend.Options["ulvaren_sound"] = sound;
    LoadedCore core(frontend);
    const int64_t beforeLoad = ulvaren::replay::AllocationCount();
    EXPECT_TRUE(core.Load(content));
    const int64_t loadAllocations = ulvaren::replay::AllocationCount() - beforeLoad;
    // Long enough for the title's words to fade in; then Y starts the game
    // and, pressed again, shoots, which is heard.
    const auto run = [&core, &frontend](uint32_t held, int frames) {
        frontend.Held = held;
        for (int i = 0; i < frames; ++i) {
            core.Api.Run();
        }
    };
    run(0, 2);
    const int64_t beforeFrames = ulvaren::replay::AllocationCount();
    run(0, 38);
    const int64_t frameAllocations = ulvaren::replay::AllocationCount() - beforeFrames;
    const std::vector<uint32_t> title = frontend.Picture;
    run(1U << RETRO_DEVICE_ID_JOYPAD_Y, 1);
    run(0, 2);
    run(1U << RETRO_DEVICE_ID_JOYPAD_Y, 4);
    EXPECT_FALSE(frontend.Shutdown);
    return {frontend.Width, frontend.Height, title, frontend.Heard, loadAllocations, frameAllocations};
}

// The picture at scale 1 with every pixel made scale by scale.
std::vector<uint32_t> Enlarged(const std::vector<uint32_t>& picture, unsigned width, unsigned scale)
{
    const unsigned height = static_cast<unsigned>(picture.size()) / width;
    std::vector<uint32_t> large;
    for (unsigned y = 0; y < height * scale; ++y) {
        for (unsigned x = 0; x < width * scale; ++x) {
            large.push_back(picture[(y / scale) * width + x / scale]);
        }
    }
    return large;
}

// A file of the episode's folder as content plays that folder as the core
// does without content; the options scale the picture and silence the sound.
// The title's frames allocate nothing.
TEST(LibretroCore, ContentAndOptions)
{
    const TitleFrames plain = PlayTitle(nullptr, "1", "on");
    ASSERT_EQ(plain.Width, 320U);
    ASSERT_EQ(plain.Height, 200U);
    EXPECT_TRUE(plain.Heard);
    // The count sees the core's allocations, and a frame makes none.
    EXPECT_GT(plain.LoadAllocations, 0);
    EXPECT_EQ(plain.FrameAllocations, 0);
    const std::string content = std::string(ULVAREN_GAME_DIR) + "/LEVEL1.SF!";
    for (const unsigned scale : {1U, 3U}) {
        for (const std::string sound : {"on", "off"}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", sound " + sound);
            const TitleFrames played = PlayTitle(content.c_str(), std::to_string(scale), sound);
            EXPECT_EQ(played.Width, 320U * scale);
            EXPECT_EQ(played.Height, 200U * scale);
            EXPECT_TRUE(played.Picture == Enlarged(plain.Picture, 320U, scale));
            EXPECT_EQ(played.Heard, sound == "on");
        }
    }
}

// Content from a folder without the episode plays that folder: the game
// finds no first level there, says so on the frontend's screen and ends.
TEST(LibretroCore, ContentFolderWithoutTheFirstLevelEndsWithTheGamesMessage)
{
    const ulvaren::test::TempDir folder;
    const std::string content = folder.Write("LEVEL2.SF!", std::string()).string();
    Frontend frontend;
    LoadedCore core(frontend);
    ASSERT_TRUE(core.Load(content.c_str()));
    core.Api.Run();
    frontend.Held = 1U << RETRO_DEVICE_ID_JOYPAD_START;
    for (int i = 0; i < 3 && !frontend.Shutdown; ++i) {
        core.Api.Run();
    }
    EXPECT_TRUE(frontend.Shutdown);
    EXPECT_EQ(frontend.Messages, std::vector<std::string>{"File LEVEL1.SF! not found"});
}

// The buttons held on each tick of the bundled solution, in order.
std::vector<uint32_t> HeldPerTick()
{
    std::vector<uint32_t> held;
    uint32_t now = 0;
    for (const TCommand& command : Solution()) {
        if (command.Kind == TCommandKind::Down) {
            now |= ButtonFor(command.Key);
        } else if (command.Kind == TCommandKind::Up) {
            now &= ~ButtonFor(command.Key);
        } else {
            held.insert(held.end(), static_cast<std::size_t>(command.Count), now);
        }
    }
    return held;
}

uint64_t PictureHash(const std::vector<uint32_t>& picture)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const uint32_t pixel : picture) {
        hash = (hash ^ pixel) * 1099511628211ULL;
    }
    return hash;
}

// A state saved through the core and loaded again goes on as the game went
// on from there, with the pad as it is after the load, not as it was at the
// save; a damaged state is refused and the game goes on as it was.
TEST(LibretroCore, AStateLoadedGoesOnAsTheGameDidFromIt)
{
    const std::vector<uint32_t> held = HeldPerTick();
    // Saved on the tick before Right is pressed, with Right held at the end
    // of the span as well: a core that took the pad's changes from what it
    // held before the load would hand the loaded game no press, and the hero
    // would stand.
    constexpr std::size_t At = 1617;
    constexpr std::size_t Span = 200;
    ASSERT_GT(held.size(), At + Span);
    const uint32_t pressed = held[At] & ~held[At - 1];
    ASSERT_NE(pressed, 0U);
    ASSERT_EQ(held[At + Span - 1] & pressed, pressed);
    Frontend frontend;
    LoadedCore core(frontend);
    ASSERT_TRUE(core.Load(nullptr));
    const auto play = [&core, &frontend, &held](std::size_t from, std::size_t to) {
        std::vector<uint64_t> pictures;
        for (std::size_t tick = from; tick < to; ++tick) {
            frontend.Held = held[tick];
            core.Api.Run();
            pictures.push_back(PictureHash(frontend.Picture));
        }
        return pictures;
    };
    play(0, At);
    std::vector<uint8_t> saved(core.Api.SerializeSize());
    ASSERT_GT(saved.size(), 0U);
    ASSERT_TRUE(core.Api.Serialize(saved.data(), saved.size()));
    const std::vector<uint64_t> first = play(At, At + Span);
    ASSERT_TRUE(core.Api.Unserialize(saved.data(), saved.size()));
    EXPECT_EQ(play(At, At + Span), first);

    std::vector<uint8_t> later(saved.size());
    ASSERT_TRUE(core.Api.Serialize(later.data(), later.size()));
    const std::vector<uint64_t> next = play(At + Span, At + Span + 1);
    ASSERT_TRUE(core.Api.Unserialize(later.data(), later.size()));
    std::vector<uint8_t> damaged = saved;
    damaged[40] ^= 0xFF;
    const std::size_t logged = frontend.Logged.size();
    EXPECT_FALSE(core.Api.Unserialize(damaged.data(), damaged.size()));
    EXPECT_GT(frontend.Logged.size(), logged) << "the refusal is told";
    EXPECT_EQ(play(At + Span, At + Span + 1), next);
    EXPECT_FALSE(frontend.Shutdown);
}

}  // namespace
