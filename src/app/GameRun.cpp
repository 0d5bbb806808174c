// SPDX-License-Identifier: MIT
// The games of a run, one form each.
#include "app/GameRun.h"

#include "GameMain.h"
#include "app/GameSession.h"
#include "platform/Application.h"

namespace ulvaren {

namespace {

// Tells whether the player closed the window, which ends the program in any
// state, where the end of a game may lead back to the title.
class TWindowWatch final : public IEventHook {
public:
    void WindowClosed() override { Closed = true; }
    bool Closed = false;
};

}  // namespace

TGameReply WriteSettingsFile(const std::filesystem::path& path, const TSettings& settings, bool fileReadWhole)
{
    if (!fileReadWhole) {
        return {true, "ulvaren: settings not written: " + path.string() + " is left as it is, as it could not be read\n",
                2};
    }
    try {
        WriteSettings(path, settings);
    } catch (const std::exception& error) {
        return {true, std::string("ulvaren: settings not written: ") + error.what() + "\n", 2};
    }
    return {false, path.string() + "\n", 0};
}

void PlayGames(IHost& host, TGameSession& session, IAudio* audio, const TSettings& settings,
               const TGameOptions& options, TForm1*& form)
{
    // A recording or a playback holds one game.
    const bool titleAgain = settings.EndOfGame == TEndOfGame::Title && !options.Record && !options.Play;
    session.SetSound(settings.Mute, settings.Volume);
    TWindowWatch watch;
    do {
        TApplication Application(host);
        Application.Initialize();
        Application.MainFormOnTaskBar = true;
        form = &Application.CreateForm<TForm1>();
        Application.AddEventHook(watch);
        session.Attach(Application, *form, audio);
        Application.Run();
        form = nullptr;
    } while (titleAgain && !watch.Closed);
}

}  // namespace ulvaren
