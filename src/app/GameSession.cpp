// SPDX-License-Identifier: MIT
// Setting up a run's recording, playback and screenshot key.
#include "app/GameSession.h"

#include "GameMain.h"
#include "GameProbe.h"
#include "ScriptSource.h"
#include "Text.h"
#include "platform/Application.h"
#include "platform/Files.h"


namespace ulvaren {

namespace {

// Read through once here, so that a malformed script stops the game before
// it starts, and again line by line as it plays.
std::unique_ptr<replay::TScriptFile> ReadScript(const std::string& fileName, std::ostream& errors)
{
    std::unique_ptr<replay::TScriptFile> script = replay::TScriptFile::Open(fileName);
    if (!script) {
        throw ESessionError("cannot read the script \"" + replay::Printable(fileName) + "\"");
    }
    try {
        const std::string cutOff = script->Check();
        if (!cutOff.empty()) {
            errors << "ulvaren: warning: " << replay::Printable(fileName) << ": " << cutOff << '\n';
        }
        return script;
    } catch (const replay::EScriptError& error) {
        throw ESessionError(replay::Printable(fileName) + ": " + error.what());
    }
}

// The folder --game-dir names, made absolute: the game changes its current
// directory, and a recording names the folder for a replay from elsewhere.
std::filesystem::path ReadableFolder(const std::string& given)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::absolute(given, error);
    if (error || !fs::is_directory(folder, error)) {
        throw ESessionError("--game-dir \"" + replay::Printable(given) + "\" is not a folder");
    }
    // Listing it is what the game's lookups need.
    fs::directory_iterator listing(folder, error);
    if (error) {
        throw ESessionError("cannot read the game folder \"" + replay::Printable(given) + "\": " + error.message());
    }
    const fs::path normal = folder.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// The folder without its closing separator, whichever the system's, unless
// it is a root ("/", "C:\"), which needs it.
std::string WithoutTrailingSeparator(std::filesystem::path folder)
{
    while (!folder.has_filename() && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    return folder.string();
}

}  // namespace

TGameSession::TGameSession(const TGameOptions& options, std::filesystem::path screenshotFolder, std::ostream& out,
                           std::ostream& errors)
    : FOptions(options), FScreenshotFolder(std::move(screenshotFolder)), FOut(out), FErrors(errors)
{
    if (FOptions.GameDir) {
        FGameFolder = ReadableFolder(*FOptions.GameDir);
    }
    if (FOptions.Play) {
        FPlayback = std::make_unique<TScriptPlayback>(ReadScript(*FOptions.Play, FErrors));
    }
    if (FOptions.Record) {
        FRecorder = TScriptRecorder::Create(*FOptions.Record, FErrors);
    }
}

void TGameSession::Attach(TApplication& application, TForm1& form, IAudio* audio)
{
    if (FOptions.Level) {
        form.SetStartLevel(*FOptions.Level);
    }
    // The screenshot key comes first, so that it works while a playback
    // keeps the keyboard from the game.
    FScreenshot = std::make_unique<TScreenshotKey>(
        [&form]() -> const TBitmap* { return TForm1Probe{form}.FBuf().get(); }, FScreenshotFolder, FOut, FErrors);
    FScreenshot->OnSaved = OnScreenshot;
    application.AddEventHook(*FScreenshot);
    if (audio != nullptr) {
        // The sounds are read once; each game gets a watch of its own form.
        if (!FSound) {
            audio->SetVolume(FVolume);
            FSound = std::make_unique<TSoundPlayer>(audio, ExtractFilePath(application.ExeName()),
                                                    FMuted || FOptions.Mute,
                                                    [&application](const std::string& text) { application.Warn(text); });
        }
        // Before a playback's hook, so the mute key works while a playback
        // holds the keyboard.
        application.AddEventHook(*FSound);
        FSoundWatch = std::make_unique<TSoundWatch>(form, *FSound);
        application.AddEventHook(*FSoundWatch);
    }
    if (FPlayback) {
        application.AddEventHook(*FPlayback);
    }
    if (FRecorder) {
        const std::string exeFolder = ExtractFilePath(application.ExeName());
        const std::filesystem::path folder =
            exeFolder.empty() ? std::filesystem::current_path() : std::filesystem::absolute(exeFolder);
        FRecorder->Begin({FOptions.Level.value_or(1), WithoutTrailingSeparator(folder.lexically_normal()),
                          FGameFolder.has_value()});
        application.AddEventHook(*FRecorder);
    }
}

}  // namespace ulvaren
