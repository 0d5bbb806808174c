// SPDX-License-Identifier: MIT
// Saving screenshots.
#include "app/ScreenshotKey.h"

#include "ImageFile.h"
#include "platform/UserHome.h"

#include <array>
#include <string>
#include <system_error>


namespace ulvaren {

namespace fs = std::filesystem;

fs::path ScreenshotFolder(const char* xdgPicturesDir, const char* home)
{
    // The user database's home folder is looked up here and passed as the third argument; the
    // temporary it returns lasts until that call returns.
    return ScreenshotFolder(xdgPicturesDir, home, HomeFolder(home).c_str());
}

fs::path ScreenshotFolder(const char* xdgPicturesDir, const char* home, const char* userHome)
{
    std::error_code ignored;
    // An unset or empty XDG_PICTURES_DIR, or one that names no folder, falls through to the home
    // folder; an error from is_directory counts as no folder.
    if (xdgPicturesDir != nullptr && *xdgPicturesDir != '\0' && fs::is_directory(xdgPicturesDir, ignored)) {
        return fs::path(xdgPicturesDir) / "Ulvaren";
    }
    // Without a home the pictures would land wherever the game was started.
    for (const char* folder : {home, userHome}) {
        // Only an absolute path counts, and HOME is tried first: HOME="/home/a" gives
        // /home/a/Pictures/Ulvaren, while an empty or relative HOME falls to the user database's
        // folder.
        if (folder != nullptr && *folder == '/') {
            return fs::path(folder) / "Pictures" / "Ulvaren";
        }
    }
    // An empty path makes Take refuse to save.
    return {};
}

fs::path SaveScreenshot(const TBitmap& frame, const fs::path& folder, const std::tm& when)
{
    // A failure here raises filesystem_error, which Take reports.
    fs::create_directories(folder);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d-%H%M%S", &when);
    const std::string stem = "ulvaren-" + std::string(stamp.data());
    // Two pictures in one second keep each other: the later one is numbered.
    fs::path path = folder / (stem + ".png");
    // If stem.png exists, stem-2.png is tried, then stem-3.png, until a free name is found.
    for (int n = 2; fs::exists(path); ++n) {
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    }
    WriteImage(path.string(), frame);
    return path;
}

TScreenshotKey::TScreenshotKey(std::function<const TBitmap*()> frame, fs::path folder, std::ostream& out,
                               std::ostream& errors)
    : FFrame(std::move(frame)), FFolder(std::move(folder)), FOut(out), FErrors(errors)
{
}

bool TScreenshotKey::AdmitKey(uint16_t key, TShiftState /*shift*/, bool down)
{
    if (key == ScreenshotKey) {
        // Repeated downs while the key is held take nothing, and the release clears FHeld.
        if (down && !FHeld) {
            Take();
        }
        FHeld = down;
    }
    // Always true, so F12 still reaches the game.
    return true;
}

void TScreenshotKey::Take()
{
    const TBitmap* frame = FFrame();
    if (frame == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (FFolder.empty()) {
        FErrors << "ulvaren: screenshot not saved: no home folder (HOME is unset, and the user database names "
                   "none)\n";
        FErrors.flush();
        return;
    }
    try {
        FOut << SaveScreenshot(*frame, FFolder, local).string() << '\n';
        FOut.flush();
        // OnSaved runs only after the file is written and its path printed.
        if (OnSaved) {
            OnSaved();
        }
    } catch (const std::exception& error) {
        FErrors << "ulvaren: screenshot not saved: " << error.what() << '\n';
        FErrors.flush();
    }
}

}  // namespace ulvaren
