// The program entry of the browser build: the game on the web backend, one
// game after another as the page asks (the bundled episode first, then any
// folder the player opens), and the calls the page makes into the program.
#include "GameMain.h"
#include "GameProbe.h"
#include "Script.h"
#include "Trace.h"
#include "app/SoundEvents.h"
#include "app/SoundPlayer.h"
#include "platform/Files.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace ulvaren {
TForm1* Form1 = nullptr;
}  // namespace ulvaren

namespace {

// Where the page's file system holds the bundled episode.
constexpr const char* EpisodeFolder = "/game";

// Where the level editor's play-test starts, in the words its page sends
// ("LEVEL Y JUMP VELY"): the level, and the hero as he arrives on its first
// screen. Other words, or none, start a game as always.
struct TPlayTestStart {
    uint8_t Level = 1;
    ulvaren::THeroEntry Entry;
};
std::optional<TPlayTestStart> PlayTestStartOf(const std::string& words)
{
    std::istringstream in(words);
    int level = 0;
    int jump = 0;
    TPlayTestStart start;
    if (!(in >> level >> start.Entry.Y >> jump >> start.Entry.VelY) || level < 1 || level > 255) {
        return std::nullopt;
    }
    start.Level = static_cast<uint8_t>(level);
    start.Entry.Jump = jump != 0;
    return start;
}

// The mute key's choice holds from one game to the next.
bool PlayOne(ulvaren::WebHost& host, ulvaren::WebAudio& audio, const std::string& folder, bool muted)
{
    using namespace ulvaren;
    // The title picture is looked for in the folder the game starts in.
    SetCurrentDir(folder);
    host.SetGameFolder(folder);
    TApplication Application(host);
    // A player never sees the console: what the desktop writes to standard
    // error is shown on the page.
    Application.OnWarning = [&host](const std::string& text) { host.ShowNotice(text); };
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    Form1 = &Application.CreateForm<TForm1>();
    if (const std::optional<TPlayTestStart> start = PlayTestStartOf(host.StartWords())) {
        Form1->SetStartLevel(start->Level);
        Form1->SetStartEntry(start->Entry);
    }
    // The page makes no sound before the player's first key: the clips are
    // read once the first picture is up, not before it.
    audio.Forget();
    TSoundPlayer sound(&audio, folder + "/", muted, [&Application](const std::string& text) { Application.Warn(text); },
                       TSoundPlayer::TRead::Later);
    host.AfterFirstPicture([&sound] { sound.ReadClips(); });
    Application.AddEventHook(sound);
    TSoundWatch watch(*Form1, sound);
    Application.AddEventHook(watch);
    Application.Run();
    Form1 = nullptr;
    return sound.Muted();
}

// A replay script's input events; its picture requests have no place here.
std::vector<ulvaren::TScriptedEvent> ScriptedEvents(const std::vector<ulvaren::replay::TCommand>& commands)
{
    using ulvaren::TScriptedEvent;
    using ulvaren::replay::TCommandKind;
    std::vector<TScriptedEvent> events;
    for (const ulvaren::replay::TCommand& command : commands) {
        TScriptedEvent event;
        event.Count = command.Count;
        event.Key = command.Key;
        event.Shift.Alt = command.Alt;
        switch (command.Kind) {
        case TCommandKind::Tick:
            event.Kind = TScriptedEvent::TKind::Tick;
            break;
        case TCommandKind::Paint:
            event.Kind = TScriptedEvent::TKind::Paint;
            break;
        case TCommandKind::Down:
            event.Kind = TScriptedEvent::TKind::KeyDown;
            break;
        case TCommandKind::Up:
            event.Kind = TScriptedEvent::TKind::KeyUp;
            break;
        case TCommandKind::Close:
            event.Kind = TScriptedEvent::TKind::Close;
            break;
        case TCommandKind::Dump:
        case TCommandKind::Shot:
            continue;
        }
        events.push_back(event);
    }
    return events;
}

}  // namespace

extern "C" {

// The page opened a game folder, or asks for the episode again.
EMSCRIPTEN_KEEPALIVE void ulvaren_start(ulvaren::WebHost* host, const char* folder)
{
    host->RequestStart(folder);
}

// Starts the level editor's play-test: a game in folder that starts as the
// words say (see PlayTestStartOf).
EMSCRIPTEN_KEEPALIVE void ulvaren_start_at(ulvaren::WebHost* host, const char* folder, const char* words)
{
    host->RequestStart(folder, words);
}

// Starts a game in folder driven by the replay script in the file script
// instead of the clock and the keyboard, for tests that play a whole episode.
// Returns "" or what is wrong with the script.
EMSCRIPTEN_KEEPALIVE const char* ulvaren_play_script(ulvaren::WebHost* host, const char* folder, const char* script)
{
    std::string& fault = host->Scratch();
    fault.clear();
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        fault = std::string("cannot read ") + script;
        return fault.c_str();
    }
    try {
        host->RequestScriptedStart(folder, ScriptedEvents(ulvaren::replay::ParseScript(in)));
    } catch (const ulvaren::replay::EScriptError& error) {
        fault = error.what();
    }
    return fault.c_str();
}

EMSCRIPTEN_KEEPALIVE void ulvaren_toggle_fullscreen(ulvaren::WebHost* host)
{
    host->ToggleFullscreen();
}

EMSCRIPTEN_KEEPALIVE void ulvaren_pad_key(ulvaren::WebHost* host, int down, int key)
{
    host->PadKey(down != 0, static_cast<uint16_t>(key));
}

// The page lost the focus: every key held is let go.
EMSCRIPTEN_KEEPALIVE void ulvaren_release_keys(ulvaren::WebHost* host)
{
    host->ReleaseKeys();
}

// paused: 1 pauses, 0 goes on, -1 switches; returns whether the game is paused.
EMSCRIPTEN_KEEPALIVE int ulvaren_pause(ulvaren::WebHost* host, int paused)
{
    host->SetPaused(paused < 0 ? !host->Paused() : paused != 0);
    return host->Paused() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void ulvaren_left_fullscreen(ulvaren::WebHost* host)
{
    host->LeftFullscreen();
}

// The running game's state as a trace line writes it, or null between games.
EMSCRIPTEN_KEEPALIVE const char* ulvaren_state(ulvaren::WebHost* host)
{
    std::string& text = host->Scratch();
    text.clear();
    if (ulvaren::Form1 == nullptr) {
        text = "null";
    } else {
        ulvaren::TForm1Probe probe{*ulvaren::Form1};
        text += '{';
        ulvaren::replay::AppendFormState(text, probe);
        text += '}';
    }
    return text.c_str();
}

}  // extern "C"

int main()
{
    const std::unique_ptr<ulvaren::WebHost> host = ulvaren::WebHost::Create();
    ulvaren::WebAudio audio;
    std::string folder = EpisodeFolder;
    bool muted = false;
    for (;;) {
        muted = PlayOne(*host, audio, folder, muted);
        folder = host->WaitForStart();
    }
}
