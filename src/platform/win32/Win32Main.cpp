// SPDX-License-Identifier: MIT
// The Windows program entry: the application with its one form on the
// Windows backend. A program without a console of its own, it writes its
// answers to the console it was started from, to standard output where that
// is redirected, and in a message box when started from Explorer.
#include "GameMain.h"
#include "app/GameOptions.h"
#include "app/GameRun.h"
#include "app/GameSession.h"
#include "app/Settings.h"
#include "app/WindowIcon.h"
#include "platform/win32/Win32Audio.h"
#include "platform/win32/Win32Host.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

namespace ulvaren {
TForm1* Form1 = nullptr;
std::wstring Widen(const std::string& text);
}  // namespace ulvaren

namespace {

bool Usable(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Standard output and error lead somewhere: handed down, or the console of
// the command prompt that started the program.
bool ReachConsole()
{
    if (Usable(STD_OUTPUT_HANDLE) || Usable(STD_ERROR_HANDLE)) {
        return true;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) {
        return false;
    }
    std::FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
    std::cout.clear();
    std::cerr.clear();
    return true;
}

void Tell(const std::string& text, bool error)
{
    if (ReachConsole()) {
        std::fputs(text.c_str(), error ? stderr : stdout);
        std::fflush(error ? stderr : stdout);
        return;
    }
    MessageBoxW(nullptr, ulvaren::Widen(text).c_str(), L"Ulvaren", MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

// A folder of the player's that the system knows (the pictures folder, the
// roaming application data); empty when it cannot tell.
std::filesystem::path KnownFolder(REFKNOWNFOLDERID which)
{
    PWSTR folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(which, 0, nullptr, &folder))) {
        path = folder;
    }
    CoTaskMemFree(folder);
    return path;
}

// Pictures\Ulvaren, wherever the player's pictures folder is.
std::filesystem::path ScreenshotFolder()
{
    const std::filesystem::path folder = KnownFolder(FOLDERID_Pictures);
    return folder.empty() ? folder : folder / "Ulvaren";
}

// AppData\Roaming\Ulvaren\settings.ini: the settings go with the player's
// account from machine to machine, as Windows programs keep theirs.
std::filesystem::path SettingsFile()
{
    const std::filesystem::path folder = KnownFolder(FOLDERID_RoamingAppData);
    return folder.empty() ? folder : folder / "Ulvaren" / "settings.ini";
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace ulvaren;
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TGameCommand command = ParseGameOptions(args);
    if (command.Action != TGameAction::Run && command.Action != TGameAction::WriteSettings) {
        const TGameReply reply = ReplyTo(command);
        Tell(reply.Text, reply.ToStderr);
        return reply.ExitStatus;
    }
    ReachConsole();
    const std::filesystem::path settingsPath = SettingsFile();
    TSettingsRead read;
    if (!settingsPath.empty()) {
        read = ReadSettingsFile(settingsPath, std::cerr);
    }
    TSettings settings = read.Settings;
    ApplyOptions(settings, command.Options);
    if (command.Action == TGameAction::WriteSettings) {
        const TGameReply reply = settingsPath.empty()
                                     ? TGameReply{true, "ulvaren: the system names no folder for settings\n", 2}
                                     : WriteSettingsFile(settingsPath, settings, read.ReadWhole);
        Tell(reply.Text, reply.ToStderr);
        return reply.ExitStatus;
    }
    std::unique_ptr<TGameSession> session;
    try {
        session = std::make_unique<TGameSession>(command.Options, ScreenshotFolder(), std::cout, std::cerr);
    } catch (const ESessionError& error) {
        Tell(std::string("ulvaren: ") + error.what() + "\n", true);
        return 2;
    }
    try {
        const std::unique_ptr<Win32Host> host = Win32Host::Create(settings.Window, settings.Controls);
        // The icon is the program's own; the levels may be another folder's.
        host->SetIcon(LoadWindowIcon(
            (std::filesystem::path(host->ExeName()).parent_path() / "SPRITES.NEW" / "ulvaren-icon.IMG").string()));
        if (session->GameFolder()) {
            host->SetGameFolder(session->GameFolder()->string());
        }
        // A machine without sound plays the game silent: one line says why,
        // and no box stands in the player's way.
        std::string noSound;
        const std::unique_ptr<IAudio> audio = OpenWin32Audio(noSound);
        if (!audio) {
            std::cerr << "ulvaren: no sound: " << noSound << '\n';
        }
        PlayGames(*host, *session, audio.get(), settings, command.Options, Form1);
    } catch (const EWin32Error& error) {
        Tell(std::string("ulvaren: ") + error.what() + "\n", true);
        return 1;
    }
    return 0;
}
