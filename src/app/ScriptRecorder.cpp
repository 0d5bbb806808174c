// SPDX-License-Identifier: MIT
// Writing a recording.
#include "app/ScriptRecorder.h"

#include "Script.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <sys/file.h>
#endif

namespace ulvaren {

namespace {

// A count is written this wide, so that the line can grow in place up to the
// largest count the script language takes.
constexpr std::size_t CountWidth = 10;
static_assert(replay::MaxCount < 10'000'000'000);

#ifdef _WIN32
// A word that cmd.exe and PowerShell both pass on as it stands, or the word
// in double quotes, which both take; backslashes before the closing quote
// are doubled, or the program's own reading of its command line would take
// the last of them as escaping the quote. (Windows names hold no double
// quote.)
std::string ShellWord(const std::string& word)
{
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string_view("\\/._-:").find(c) != std::string_view::npos;
    });
    if (plain) {
        return word;
    }
    const std::size_t last = word.find_last_not_of('\\');
    const std::size_t trailing = last == std::string::npos ? word.size() : word.size() - last - 1;
    return "\"" + word + std::string(trailing, '\\') + "\"";
}
#else
// A word the shell takes as it stands, or the word in single quotes.
std::string ShellWord(const std::string& word)
{
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
    });
    if (plain) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
#endif

}  // namespace

std::string RecordingHeader(const std::string& fileName, const TRecordingOrigin& origin)
{
    std::array<char, 32> made{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr || std::strftime(made.data(), made.size(), "%Y-%m-%d %H:%M:%S", &local) == 0) {
        made[0] = '\0';
    }
    // The replay runner reads the current directory unless told otherwise,
    // so its command always names the folder; the game needs it only when
    // it was not its own.
    const std::string folder = "--game-dir " + ShellWord(origin.GameFolder) + " ";
    const std::string level = origin.StartLevel == 1 ? "" : "--level " + std::to_string(origin.StartLevel) + " ";
    const std::string file = replay::Printable(ShellWord(fileName));
    return "# Ulvaren recording, " + std::string(made.data()) + "\n" +
           "# Replay it with: ulvaren-replay " + replay::Printable(folder) + level + file + "\n" +
           "# Watch it with:  ulvaren " + (origin.GameFolderGiven ? replay::Printable(folder) : "") + level + "--play " +
           file + "\n";
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept
{
    if (this != &other) {
        if (FFd >= 0) {
            ::close(FFd);
        }
        FFd = std::exchange(other.FFd, -1);
    }
    return *this;
}

TFileHandle::~TFileHandle()
{
    if (FFd >= 0) {
        ::close(FFd);
    }
}

namespace {

std::string Named(const std::string& fileName) { return "the recording \"" + replay::Printable(fileName) + "\""; }

// The file's length set to length; 0 when done.
int CutTo(int fd, int64_t length)
{
#ifdef _WIN32
    return ::_chsize_s(fd, length) == 0 ? 0 : -1;
#else
    return ::ftruncate(fd, static_cast<off_t>(length));
#endif
}

// Writes at offset without moving anything else; as pwrite does.
long long WriteAt(int fd, const char* text, std::size_t length, int64_t offset)
{
#ifdef _WIN32
    if (::_lseeki64(fd, offset, SEEK_SET) < 0) {
        return -1;
    }
    return ::_write(fd, text, static_cast<unsigned>(std::min<std::size_t>(length, 1U << 30)));
#else
    return ::pwrite(fd, text, length, static_cast<off_t>(offset));
#endif
}

// Opens fileName for writing without waiting and without cutting it yet: it
// may be another game's recording in the making.
TFileHandle OpenForRecording(const std::string& fileName)
{
    struct stat info {};
    const auto refuse = [&fileName](const std::string& why) {
        return ESessionError("cannot write " + Named(fileName) + ": " + why);
    };
    if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        throw refuse("it is not a regular file");
    }
#ifdef _WIN32
    // Windows locks by how a file is shared: denied to other writers while
    // it is open, the recording is as safe from a second game as flock makes
    // it elsewhere.
    int fd = -1;
    const errno_t opened = ::_sopen_s(&fd, fileName.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                                      _SH_DENYWR, _S_IREAD | _S_IWRITE);
    if (opened != 0) {
        throw refuse(opened == EACCES ? "another game is recording into it, or it is read-only"
                                      : std::strerror(opened));
    }
    TFileHandle file(fd);
    if (::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw refuse("it is not a regular file");
    }
#else
    TFileHandle file(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!file) {
        // A named pipe put there since the look above, with no reader.
        throw refuse(errno == ENXIO ? "it is not a regular file" : std::strerror(errno));
    }
    if (::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw refuse("it is not a regular file");
    }
    if (::flock(file.Fd(), LOCK_EX | LOCK_NB) != 0) {
        throw refuse(errno == EWOULDBLOCK ? "another game is recording into it" : std::strerror(errno));
    }
#endif
    if (CutTo(file.Fd(), 0) != 0) {
        throw refuse(std::strerror(errno));
    }
    return file;
}

}  // namespace

std::unique_ptr<TScriptRecorder> TScriptRecorder::Create(const std::string& fileName, std::ostream& errors)
{
    // Past a file-size limit a write is to fail and be cut back to the last
    // whole line, not to end the game with the recording half written.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return std::make_unique<TScriptRecorder>(fileName, OpenForRecording(fileName), errors);
}

void TScriptRecorder::Begin(const TRecordingOrigin& origin)
{
    const std::string header = RecordingHeader(FFileName, origin);
    WriteLine(header.data(), header.size());
}

TScriptRecorder::TScriptRecorder(std::string fileName, TFileHandle file, std::ostream& errors)
    : FFileName(std::move(fileName)), FFile(std::move(file)), FErrors(errors)
{
}

void TScriptRecorder::Delivered(TFormEventKind kind, uint16_t key, TShiftState shift)
{
    if (kind == TFormEventKind::Tick || kind == TFormEventKind::Paint) {
        Count(kind);
        return;
    }
    const bool down = kind == TFormEventKind::KeyDown;
    const std::string word = replay::KeyWord(key);
    std::array<char, 32> line{};
    std::size_t length = 0;
    const auto put = [&](std::string_view text) {
        std::memcpy(line.data() + length, text.data(), text.size());
        length += text.size();
    };
    put(down ? "down " : "up ");
    put(word);
    put(down && shift.Alt ? " alt\n" : "\n");
    FRunOpen = false;
    WriteLine(line.data(), length);
}

void TScriptRecorder::WindowClosed()
{
    FRunOpen = false;
    WriteLine("close\n", 6);
}

void TScriptRecorder::Count(TFormEventKind kind)
{
    if (FRunOpen && FRunKind == kind && FRunCount < replay::MaxCount) {
        ++FRunCount;
    } else {
        FRunOpen = true;
        FRunKind = kind;
        FRunCount = 1;
        FRunStart = FEnd;
    }
    // "tick 12        ": the trailing blanks are where the count grows.
    std::array<char, 8 + CountWidth> line{};
    std::size_t length = 0;
    const std::string_view name = kind == TFormEventKind::Tick ? "tick " : "paint ";
    std::memcpy(line.data(), name.data(), name.size());
    length = name.size();
    const auto [end, error] = std::to_chars(line.data() + length, line.data() + length + CountWidth, FRunCount);
    static_cast<void>(error);
    std::fill(end, line.data() + length + CountWidth, ' ');
    length += CountWidth;
    line[length++] = '\n';
    Write(FRunStart, line.data(), length);
    FEnd = FRunStart + static_cast<int64_t>(length);
}

void TScriptRecorder::WriteLine(const char* text, std::size_t length)
{
    Write(FEnd, text, length);
    FEnd += static_cast<int64_t>(length);
}

void TScriptRecorder::Write(int64_t offset, const char* text, std::size_t length)
{
    if (!FFile) {
        return;
    }
    std::size_t done = 0;
    while (done < length) {
        const long long wrote = WriteAt(FFile.Fd(), text + done, length - done, offset + static_cast<int64_t>(done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            // The line at offset is new or being rewritten: what stands before
            // it is whole.
            Stop(wrote < 0 ? errno : ENOSPC, offset);
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
}

void TScriptRecorder::Stop(int error, int64_t wholeLength)
{
    const bool cut = CutTo(FFile.Fd(), wholeLength) == 0;
    FErrors << "ulvaren: " << Named(FFileName) << " stopped: " << std::strerror(error)
            << (cut ? "; it holds what was recorded before" : "") << '\n';
    FErrors.flush();
    FFile.Reset();
}

}  // namespace ulvaren
