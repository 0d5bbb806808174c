// SPDX-License-Identifier: MIT
// Test support: temporary folders, data file writers and the headless form.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ulvaren::test {

// Draws up to 100 random names under the system's temporary folder; create_directory returns false
// when the name is taken, so a clash only costs another draw, and canonical stores the resolved
// absolute path.
TempDir::TempDir()
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("ulvaren-test-" + std::to_string(rd()));
        if (fs::create_directory(candidate)) {
            FPath = fs::canonical(candidate);
            return;
        }
    }
    // Reached only after 100 names in a row were already taken.
    throw std::runtime_error("cannot make a temporary folder");
}

// The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
// left behind.
TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(FPath, ec);
}

// Creates any missing parent folders, truncates an existing file and writes in binary so no bytes
// are translated; returns the full path.
fs::path TempDir::Write(const std::string& relative, const std::string& bytes) const
{
    const fs::path target = FPath / relative;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

fs::path TempDir::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
{
    return Write(relative, std::string(bytes.begin(), bytes.end()));
}

// create_directories makes every missing level and succeeds quietly when the folder already
// exists.
fs::path TempDir::MakeDir(const std::string& relative) const
{
    const fs::path target = FPath / relative;
    fs::create_directories(target);
    return target;
}

// Replaces whatever file or empty folder stands at relative with an entry of the chosen kind;
// waiting is used only by the Pipe and Unreadable kinds.
NotAFileAt::NotAFileAt(const TempDir& dir, const std::string& relative, NotAFile kind,
                       const std::vector<uint8_t>& waiting)
{
    const fs::path target = dir.Path() / relative;
    fs::create_directories(target.parent_path());
    fs::remove(target);
    switch (kind) {
    case NotAFile::Folder:
        fs::create_directory(target);
        break;
#ifdef _WIN32
    case NotAFile::Pipe:
    case NotAFile::Device:
        throw std::runtime_error("no named pipes or device files in this file system");
#else
    case NotAFile::Pipe:
        if (::mkfifo(target.c_str(), 0644) != 0) {
            throw std::runtime_error("cannot make a named pipe");
        }
        // Opened read and write without blocking, this descriptor is both reader and writer, so
        // the waiting bytes stay buffered in the pipe while FPipe remains open.
        FPipe = ::open(target.c_str(), O_RDWR | O_NONBLOCK);
        if (FPipe < 0 || ::write(FPipe, waiting.data(), waiting.size()) != static_cast<ssize_t>(waiting.size())) {
            throw std::runtime_error("cannot fill the named pipe");
        }
        break;
    case NotAFile::Device:
        // A symbolic link to /dev/zero puts a character device under the name.
        fs::create_symlink("/dev/zero", target);
        break;
#endif
    case NotAFile::Unreadable:
        dir.Write(relative, waiting);
        // With every mode bit cleared, only a user who stands above file modes, such as root, can
        // still read it.
        fs::permissions(target, fs::perms::none);
        break;
    case NotAFile::DanglingLink:
        // Points at a sibling named nowhere that is never created.
        fs::create_symlink(target.parent_path() / "nowhere", target);
        break;
    case NotAFile::LinkLoop:
        // The link's relative target is its own name, so resolving it loops.
        fs::create_symlink(target.filename(), target);
        break;
    }
}

// Closing the descriptor releases the bytes still buffered in the pipe.
NotAFileAt::~NotAFileAt()
{
#ifndef _WIN32
    if (FPipe >= 0) {
        ::close(FPipe);
    }
#endif
}

#ifdef _WIN32
bool RunsAsRoot() { return false; }
#else
// Checks the effective user id, the one that file access checks use.
bool RunsAsRoot() { return ::geteuid() == 0; }
#endif

#ifdef _WIN32
// No user here stands above file modes as root does.
std::string RunWithoutRoot(const std::function<void()>& body)
{
    // Runs body in this process; the empty string means body ran.
    body();
    return {};
}
#else
namespace {

// The user and group "nobody" has on Debian and most other systems; the
// number works whether or not the system names it.
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;
// The child's exit status when it could not give up root; it then writes why
// to the pipe.
constexpr int CannotDropRoot = 3;

// In the child: gives up root for good, then runs body and ends without
// returning into the test program, whose remaining tests are the parent's.
[[noreturn]] void RunAsNobody(const std::function<void()>& body, int reasonPipe)
{
    // Supplementary groups and the group go before the user, since once the user is no longer root
    // it may not change them; the geteuid check confirms root cannot be regained, and a failed
    // chdir also counts as a failure.
    if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyGroup) != 0 || ::setuid(NobodyUser) != 0 ||
        ::geteuid() == 0 || ::chdir("/") != 0) {
        const std::string why = std::string("cannot give up root for user nobody: ") + std::strerror(errno);
        (void)!::write(reasonPipe, why.data(), why.size());
        // _Exit ends the child at once, without running the atexit handlers and static destructors
        // it shares with the parent.
        std::_Exit(CannotDropRoot);
    }
    ::close(reasonPipe);
    // Only what fails here counts: earlier cases of the test are the parent's.
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    // The child inherits the parts the parent had already recorded; only those added after this
    // count decide its status.
    const int before = result.total_part_count();
    int status = 0;
    try {
        body();
        for (int i = before; i < result.total_part_count(); ++i) {
            // Any failed part from body sets the status to 1; passing parts leave it as it was.
            status = result.GetTestPartResult(i).failed() ? 1 : status;
        }
    } catch (const std::exception& e) {
        std::cout << "exception as user nobody: " << e.what() << std::endl;
        status = 1;
    } catch (...) {
        std::cout << "unknown exception as user nobody" << std::endl;
        status = 1;
    }
    std::cout.flush();
    std::fflush(nullptr);
    // _Exit flushes nothing, hence the explicit flushes just before it.
    std::_Exit(status);
}

}  // namespace

// Returns empty once body has run, its failures reported through the test framework, or a reason
// when it could not run without root; a user who is not root runs body directly.
std::string RunWithoutRoot(const std::function<void()>& body)
{
    if (!RunsAsRoot()) {
        body();
        return {};
    }
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) {
        return std::string("cannot make a pipe: ") + std::strerror(errno);
    }
    // What is buffered now would otherwise be written twice, once by each.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::string("cannot start a child process: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(fds[0]);
        // RunAsNobody never returns, so the child never reaches the parent's code below.
        RunAsNobody(body, fds[1]);
    }
    ::close(fds[1]);
    std::string why;
    char buffer[256];
    // Reads until end of file, which comes only once both write ends are closed: the parent's just
    // above, the child's by its close or its exit.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        // A read cut short by a signal is retried; any other error ends the loop with what was
        // read so far.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        why.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    // Retried when a signal interrupts it, so status always belongs to the child.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only the exit status CannotDropRoot with a reason in the pipe means body never ran, so the
    // reason is returned instead of a failure.
    if (WIFEXITED(status) && WEXITSTATUS(status) == CannotDropRoot && !why.empty()) {
        return why;
    }
    // A signal or a nonzero status counts as a failure here, since the child's own failure
    // messages went to its output.
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the case run as user nobody ended by signal " << WTERMSIG(status);
    } else if (WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the case run as user nobody failed; its failures are shown above";
    }
    return {};
}

#endif

// A four-byte header of width less one and height less one, each as 16 bits low byte first, then
// the pixels; a 2 by 1 sprite gets the header 01 00 00 00.
std::vector<uint8_t> SpriteFile(uint16_t w, uint16_t h, const std::vector<uint8_t>& pixels)
{
    const uint16_t rw = static_cast<uint16_t>(w - 1);
    const uint16_t rh = static_cast<uint16_t>(h - 1);
    std::vector<uint8_t> bytes(4 + pixels.size());
    bytes[0] = static_cast<uint8_t>(rw & 0xFF);
    bytes[1] = static_cast<uint8_t>(rw >> 8);
    bytes[2] = static_cast<uint8_t>(rh & 0xFF);
    bytes[3] = static_cast<uint8_t>(rh >> 8);
    std::copy(pixels.begin(), pixels.end(), bytes.begin() + 4);
    return bytes;
}

std::vector<uint8_t> SolidSprite(uint16_t w, uint16_t h, uint8_t index)
{
    // The width is widened to size_t before multiplying, so the product is computed in size_t.
    return SpriteFile(w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h, index));
}

// Tiles are padded with zeros or cut to 80 bytes, then come an enemy count byte and five bytes per
// enemy: X and Y low byte first, then the type; an enemy at x 300 writes 2C 01.
std::vector<uint8_t> ScreenRecord(const std::vector<uint8_t>& tiles, const std::vector<EnemyEntry>& enemies)
{
    std::vector<uint8_t> bytes(tiles);
    bytes.resize(80, 0);
    bytes.push_back(static_cast<uint8_t>(enemies.size()));
    for (const EnemyEntry& e : enemies) {
        bytes.push_back(static_cast<uint8_t>(e.X & 0xFF));
        bytes.push_back(static_cast<uint8_t>(e.X >> 8));
        bytes.push_back(static_cast<uint8_t>(e.Y & 0xFF));
        bytes.push_back(static_cast<uint8_t>(e.Y >> 8));
        bytes.push_back(e.Type);
    }
    return bytes;
}

// Sets the last ten cells, 71 to 80, and leaves the rest empty.
std::vector<uint8_t> FloorTiles(uint8_t value)
{
    std::vector<uint8_t> tiles(80, 0);
    for (int i = 70; i < 80; ++i) {
        tiles[static_cast<std::size_t>(i)] = value;
    }
    return tiles;
}

// Takes one-based cell numbers and marks each with 1; Cells({61, 62}) sets indices 60 and 61.
std::vector<uint8_t> Cells(std::initializer_list<int> solid)
{
    std::vector<uint8_t> tiles(80, 0);
    for (int cell : solid) {
        tiles[static_cast<std::size_t>(cell - 1)] = 1;
    }
    return tiles;
}

// Keeps the current folder to restore later, makes a text renderer only when text is wanted and
// none was passed, and switches to startDir, or gameDir when it is empty, before Initialize; the
// probe wraps the form once it has been created and shown.
GameHarness::GameHarness(const fs::path& gameDir, const fs::path& startDir, HarnessOptions options)
    : FOldDir(fs::current_path())
{
    if (options.WithText && options.Text == nullptr) {
        FText = CreateTextRenderer();
    }
    HeadlessOptions host;
    host.ExeName = (gameDir / "ulvaren").string();
    host.ScreenWidth = options.ScreenWidth;
    host.ScreenHeight = options.ScreenHeight;
    host.Text = options.Text != nullptr ? options.Text : FText.get();
    host.Window = options.Window;
    FHost = std::make_unique<HeadlessHost>(host);
    FApp = std::make_unique<TApplication>(*FHost);
    fs::current_path(startDir.empty() ? gameDir : startDir);
    FApp->Initialize();
    FApp->MainFormOnTaskBar = true;
    FForm = &FApp->CreateForm<TForm1>();
    FHost->Show();
    FProbe.emplace(TForm1Probe{*FForm});
}

// The form is destroyed first, then the starting folder is restored without throwing.
GameHarness::~GameHarness()
{
    FApp->DestroyMainForm();
    std::error_code ec;
    fs::current_path(FOldDir, ec);
}

// Returns what the last tick reported, or false when count is zero or less.
bool GameHarness::Tick(int count)
{
    bool ran = false;
    for (int i = 0; i < count; ++i) {
        ran = FHost->Tick(*FApp);
    }
    return ran;
}

bool GameHarness::Paint() { return FHost->Paint(*FApp); }

bool GameHarness::KeyDown(uint16_t key, bool alt)
{
    return FHost->KeyDown(*FApp, key, TShiftState{false, false, alt});
}

bool GameHarness::KeyUp(uint16_t key) { return FHost->KeyUp(*FApp, key); }

// Holds the key down across ticks, then releases it.
void GameHarness::Press(uint16_t key, int ticks)
{
    KeyDown(key);
    Tick(ticks);
    KeyUp(key);
}

void GameHarness::StartGame()
{
    KeyDown(vk::Return);
    Tick();
    KeyUp(vk::Return);
}

// Puts the form straight into play: hero at (20, 144) facing forward, hero and enemy speeds 1, and
// the map dropped; an empty tiles vector leaves no map, a shorter one is padded with empty cells.
void EnterPlay(GameHarness& h, const std::vector<uint8_t>& tiles)
{
    TForm1Probe& p = h.P();
    p.FState() = TGameState::gsPlaying;
    p.FLoaded() = true;
    p.FX() = 20;
    p.FY() = 144;
    p.FLastX() = 20;
    p.FLastY() = 144;
    p.FCurImg() = 1;
    p.FDir() = DIR_FW;
    p.FHeroSpeed() = 1;
    p.FEnemySpeed() = 1;
    p.FGameField().reset();
    if (!tiles.empty()) {
        p.FGameField() = std::make_unique<TGameField>();
        for (int i = 1; i <= 80; ++i) {
            p.FGameField()->operator[](i) = i <= static_cast<int>(tiles.size()) ? tiles[static_cast<std::size_t>(i - 1)] : 0;
        }
    }
}

// Type t starts at frame (t - 1) * 32 + 1, so type 1 at 1 and type 2 at 33; the active count rises
// to slot when below it, and the enemy count grows on every call.
TEnemy& PlaceEnemy(GameHarness& h, int slot, int32_t x, int32_t y, uint8_t type)
{
    TForm1Probe& p = h.P();
    auto enemy = std::make_unique<TEnemy>();
    enemy->EX = x;
    enemy->EY = y;
    enemy->EDirection = 1;
    enemy->EType = type;
    enemy->EImageNum = static_cast<uint8_t>((type - 1) * 32 + 1);
    TEnemy& result = *enemy;
    p.FObjEnemy()[slot] = std::move(enemy);
    if (p.FActiveEnemys() < slot) {
        p.FActiveEnemys() = static_cast<uint8_t>(slot);
    }
    ++p.FNEnemys();
    return result;
}

#ifdef _WIN32
FileSizeLimit::FileSizeLimit(std::uint64_t /*bytes*/) {}
FileSizeLimit::~FileSizeLimit() = default;
#else
// Lowers only the soft file size limit; with SIGXFSZ ignored, a write beyond it fails instead of
// ending the process, and when getrlimit fails nothing is changed.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return;
    }
    FOld = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    std::signal(SIGXFSZ, SIG_IGN);
    FLimited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    // Restores the saved soft limit only if the constructor set one; the hard limit is written
    // back as read.
    if (!FLimited) {
        return;
    }
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(FOld);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}
#endif

}  // namespace ulvaren::test
