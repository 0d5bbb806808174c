// SPDX-License-Identifier: MIT
// The recording: what reaches the game, written as a replay script while it
// is played. Key events go down as they came; between them the ticks and
// paints are counted. Each line reaches the file as soon as it is written
// and the count of the last line is rewritten in place, so the file is a
// whole script at every moment, however the program ends.
#pragma once

#include "platform/EventHook.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace ulvaren {

// A file named on the command line that cannot be used; the message names it.
class ESessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open file descriptor, closed when it goes.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(int fd) : FFd(fd) {}
    TFileHandle(TFileHandle&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle();

    [[nodiscard]] int Fd() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }
    void Reset() { *this = TFileHandle(); }

private:
    int FFd = -1;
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
    // Replaces fileName with an empty script, and holds a lock on it while
    // the recording lasts. Raises ESessionError when it cannot be written, is
    // not a regular file (a named pipe nobody reads would wait for ever), or
    // another game is recording into it. A write that fails later is told on
    // errors once, and the recording stops there, cut back to its last whole
    // line.
    static std::unique_ptr<TScriptRecorder> Create(const std::string& fileName, std::ostream& errors);

    // Writes the header; before any event.
    void Begin(const TRecordingOrigin& origin);

    // For Create: file is open for writing, locked, and empty.
    TScriptRecorder(std::string fileName, TFileHandle file, std::ostream& errors);

    void Delivered(TFormEventKind kind, uint16_t key, TShiftState shift) override;
    void WindowClosed() override;

private:
    void Count(TFormEventKind kind);
    void WriteLine(const char* text, std::size_t length);
    void Write(int64_t offset, const char* text, std::size_t length);
    void Stop(int error, int64_t wholeLength);

    std::string FFileName;
    TFileHandle FFile;
    std::ostream& FErrors;
    int64_t FEnd = 0;  // the file's length so far
    // The running line of ticks or paints, the last of the file.
    bool FRunOpen = false;
    TFormEventKind FRunKind = TFormEventKind::Tick;
    int64_t FRunCount = 0;
    int64_t FRunStart = 0;
};

}  // namespace ulvaren
