// SPDX-License-Identifier: MIT
// What the command line adds around one run of the game: the start level, a
// recording or a playback, and the screenshot key, hooked into the
// application before its event loop runs. Without options only the
// screenshot key is there, and the game sees every event as before.
#pragma once

#include "app/GameOptions.h"
#include "app/ScreenshotKey.h"
#include "app/ScriptPlayback.h"
#include "app/ScriptRecorder.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace ulvaren {

class TApplication;
class TForm1;

class TGameSession {
public:
    // Reads the script to play and starts the recording, before any window
    // is made. Raises ESessionError when a file named cannot be used or the
    // script is not one; the message names the file.
    TGameSession(const TGameOptions& options, std::filesystem::path screenshotFolder, std::ostream& out,
                 std::ostream& errors);
    TGameSession(const TGameSession&) = delete;
    TGameSession& operator=(const TGameSession&) = delete;

    // The folder --game-dir names, absolute; none when the game reads its
    // own. The host must stand the game there before Attach.
    [[nodiscard]] const std::optional<std::filesystem::path>& GameFolder() const { return FGameFolder; }

    // The session must outlive the application's event loop.
    void Attach(TApplication& application, TForm1& form);

    // Told after each screenshot saved.
    std::function<void()> OnScreenshot;

private:
    TGameOptions FOptions;
    std::optional<std::filesystem::path> FGameFolder;
    std::filesystem::path FScreenshotFolder;
    std::ostream& FOut;
    std::ostream& FErrors;
    std::unique_ptr<TScriptRecorder> FRecorder;
    std::unique_ptr<TScriptPlayback> FPlayback;
    std::unique_ptr<TScreenshotKey> FScreenshot;
};

}  // namespace ulvaren
