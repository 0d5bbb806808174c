// SPDX-License-Identifier: MIT
// The program entry: the application with its one form on the windowed backend.
#include "GameMain.h"
#include "app/GameOptions.h"
#include "app/GameRun.h"
#include "app/GameSession.h"
#include "app/Settings.h"
#include "app/WindowIcon.h"
#include "platform/UserHome.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHost.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace ulvaren {
TForm1* Form1 = nullptr;
}  // namespace ulvaren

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
    const std::filesystem::path settingsPath =
        SettingsPath(std::getenv("XDG_CONFIG_HOME"), HomeFolder(std::getenv("HOME")).c_str());
    TSettingsRead read;
    if (settingsPath.empty()) {
        std::fputs(NoSettingsFolder, stderr);
    } else {
        read = ReadSettingsFile(settingsPath, std::cerr);
    }
    TSettings settings = read.Settings;
    ApplyOptions(settings, command.Options);
    if (command.Action == TGameAction::WriteSettings) {
        const TGameReply reply = settingsPath.empty() ? TGameReply{true, "", 2}
                                                      : WriteSettingsFile(settingsPath, settings, read.ReadWhole);
        std::fputs(reply.Text.c_str(), reply.ToStderr ? stderr : stdout);
        return reply.ExitStatus;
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
    try {
        const std::unique_ptr<SdlHost> host = SdlHost::Create(settings.Window, settings.Controls);
        host->SetIcon(LoadWindowIcon(
            (std::filesystem::path(host->ExeName()).parent_path() / "SPRITES.NEW" / "ulvaren-icon.IMG").string()));
        // The icon is the program's own; the levels may be another folder's.
        if (session->GameFolder()) {
            host->SetGameFolder(session->GameFolder()->string());
        }
        session->OnScreenshot = [&host] { host->ShowNotice("Screenshot saved"); };
        // A machine without sound plays the game silent: one line says why,
        // and no box stands in the player's way.
        std::string noSound;
        const std::unique_ptr<SdlAudio> audio = SdlAudio::Open(noSound);
        if (!audio) {
            std::fprintf(stderr, "ulvaren: no sound: %s\n", noSound.c_str());
        }
        PlayGames(*host, *session, audio.get(), settings, command.Options, Form1);
    } catch (const ESdlError& error) {
        // Without a window there is nobody to show a message box to.
        std::fprintf(stderr, "ulvaren: %s\n", error.what());
        return 1;
    }
    return 0;
}
