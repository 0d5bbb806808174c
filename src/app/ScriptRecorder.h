// SPDX-License-Identifier: MIT
// The recording: what reaches the game, written as a replay script while it
// is played. Key events go down as they came; between them the ticks and
// paints are counted. Each line reaches the file as soon as it is written
// and the count of the last line is rewritten in place, so the file is a
// whole script at every moment, however the program ends.
#pragma once

#include "platform/EventHook.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace ulvaren {

// A file named on the command line that cannot be used; the message names it.
class ESessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a recording was made, for the commands its header names: replayed
// with anything else, the same keys play a different game.
struct TRecordingOrigin {
    std::uint8_t StartLevel = 1;
    std::string GameFolder;      // absolute: the folder the game read
    bool GameFolderGiven = false;  // named with --game-dir, not the program's own
};

// The comment lines a recording starts with: when it was made and the
// commands that replay it and play it back, ready to paste.
std::string RecordingHeader(const std::string& fileName, const TRecordingOrigin& origin);

class TScriptRecorder final : public IEventHook {
public:
    // Replaces fileName with an empty script. Raises ESessionError when it
    // cannot be written. A write that fails later is told on errors once,
    // and the recording stops there.
    static std::unique_ptr<TScriptRecorder> Create(const std::string& fileName, std::ostream& errors);

    // Writes the header; before any event.
    void Begin(const TRecordingOrigin& origin);

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
    // For Create: file is open for writing at its start.
    TScriptRecorder(std::string fileName, FilePtr file, std::ostream& errors);

    void Delivered(TFormEventKind kind, uint16_t key, TShiftState shift) override;
    void WindowClosed() override;

private:

    void Count(TFormEventKind kind);
    void WriteLine(const char* text, std::size_t length);
    void Write(long offset, const char* text, std::size_t length);
    void Stop();

    std::string FFileName;
    FilePtr FFile;
    std::ostream& FErrors;
    long FEnd = 0;  // the file's length so far
    // The running line of ticks or paints, the last of the file.
    bool FRunOpen = false;
    TFormEventKind FRunKind = TFormEventKind::Tick;
    int64_t FRunCount = 0;
    long FRunStart = 0;
};

}  // namespace ulvaren
