// SPDX-License-Identifier: MIT
// Setting up a run's recording, playback and screenshot key.
#include "app/GameSession.h"

#include "GameMain.h"
#include "GameProbe.h"
#include "Text.h"

#include <fstream>

namespace ulvaren {

namespace {

std::vector<replay::TCommand> ReadScript(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        throw ESessionError("cannot read the script \"" + replay::Printable(fileName) + "\"");
    }
    try {
        return replay::ParseScript(file);
    } catch (const replay::EScriptError& error) {
        throw ESessionError(replay::Printable(fileName) + ": " + error.what());
    }
}

}  // namespace

TGameSession::TGameSession(const TGameOptions& options, std::filesystem::path screenshotFolder, std::ostream& out,
                           std::ostream& errors)
    : FOptions(options), FScreenshotFolder(std::move(screenshotFolder)), FOut(out), FErrors(errors)
{
    if (FOptions.Play) {
        FPlayback = std::make_unique<TScriptPlayback>(ReadScript(*FOptions.Play));
    }
    if (FOptions.Record) {
        FRecorder = TScriptRecorder::Create(*FOptions.Record, FOptions.Level.value_or(1), FErrors);
    }
}

void TGameSession::Attach(TApplication& application, TForm1& form)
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
    if (FPlayback) {
        application.AddEventHook(*FPlayback);
    }
    if (FRecorder) {
        application.AddEventHook(*FRecorder);
    }
}

}  // namespace ulvaren
