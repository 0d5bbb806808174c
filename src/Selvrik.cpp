// SPDX-License-Identifier: MIT
// The program entry: the application with its one form on the windowed backend.
#include "GameMain.h"
#include "app/GameOptions.h"
#include "app/GameSession.h"
#include "app/Settings.h"
#include "app/WindowIcon.h"
#include "platform/sdl/SdlHost.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace ulvaren {
TForm1* Form1 = nullptr;
}  // namespace ulvaren

namespace {

// Tells whether the player closed the window, which ends the program in any
// state, where the end of a game may lead back to the title.
class TWindowWatch final : public ulvaren::IEventHook {
public:
    void WindowClosed() override { Closed = true; }
    bool Closed = false;
};

int WriteSettingsFile(const std::filesystem::path& path, const ulvaren::TSettings& settings)
{
    try {
        ulvaren::WriteSettings(path, settings);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ulvaren: settings not written: %s\n", error.what());
        return 2;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace ulvaren;
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TGameCommand command = ParseGameOptions(args);
    if (command.Action != TGameAction::Run && command.Action != TGameAction::WriteSettings) {
        const TGameReply reply = ReplyTo(command);
        std::fputs(reply.Text.c_str(), reply.ToStderr ? stderr : stdout);
        return reply.ExitStatus;
    }
    const std::filesystem::path settingsPath = SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    TSettings settings = ReadSettings(settingsPath, std::cerr);
    ApplyOptions(settings, command.Options);
    if (command.Action == TGameAction::WriteSettings) {
        return WriteSettingsFile(settingsPath, settings);
    }
    std::unique_ptr<TGameSession> session;
    try {
        session = std::make_unique<TGameSession>(
            command.Options, ScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME")), std::cout,
            std::cerr);
    } catch (const ESessionError& error) {
        std::fprintf(stderr, "ulvaren: %s\n", error.what());
        return 2;
    }
    // A recording or a playback holds one game.
    const bool titleAgain =
        settings.EndOfGame == TEndOfGame::Title && !command.Options.Record && !command.Options.Play;
    try {
        const std::unique_ptr<SdlHost> host = SdlHost::Create(settings.Window, settings.Controls);
        host->SetIcon(LoadWindowIcon(
            (std::filesystem::path(host->ExeName()).parent_path() / "SPRITES.NEW" / "ulvaren-icon.IMG").string()));
        // The icon is the program's own; the levels may be another folder's.
        if (session->GameFolder()) {
            host->SetGameFolder(session->GameFolder()->string());
        }
        session->OnScreenshot = [&host] { host->ShowNotice("Screenshot saved"); };
        TWindowWatch watch;
        do {
            // Each game gets a new form, with all state as at start-up.
            TApplication Application(*host);
            Application.Initialize();
            Application.MainFormOnTaskBar = true;
            Form1 = &Application.CreateForm<TForm1>();
            Application.AddEventHook(watch);
            session->Attach(Application, *Form1);
            Application.Run();
            Form1 = nullptr;
        } while (titleAgain && !watch.Closed);
    } catch (const ESdlError& error) {
        // Without a window there is nobody to show a message box to.
        std::fprintf(stderr, "ulvaren: %s\n", error.what());
        return 1;
    }
    return 0;
}
