// SPDX-License-Identifier: MIT
// The screenshot key, F12: the frame buffer as it stands, 320x200 and
// unscaled, saved as a PNG in the player's pictures folder, its path printed
// on standard output. The key still goes on to the game, which has no use
// for it; a picture that cannot be written is told on standard error and the
// game goes on.
#pragma once

#include "platform/EventHook.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <ostream>

namespace ulvaren {

class TBitmap;

constexpr uint16_t ScreenshotKey = 123;  // F12

// $XDG_PICTURES_DIR/Ulvaren when that names a folder, ~/Pictures/Ulvaren
// otherwise, the home folder taken from the user database when HOME is unset.
// Either argument may be null (unset). Empty when there is no home folder.
std::filesystem::path ScreenshotFolder(const char* xdgPicturesDir, const char* home);
// The same with the user database's home folder given (null: none).
std::filesystem::path ScreenshotFolder(const char* xdgPicturesDir, const char* home, const char* userHome);

// Writes frame into folder (made if needed) under a name of the date and time
// that no file has yet; returns the path. Raises EImageFileError or
// std::filesystem::filesystem_error when it cannot.
std::filesystem::path SaveScreenshot(const TBitmap& frame, const std::filesystem::path& folder,
                                     const std::tm& when);

class TScreenshotKey final : public IEventHook {
public:
    // frame gives the frame buffer, or null while there is none.
    TScreenshotKey(std::function<const TBitmap*()> frame, std::filesystem::path folder, std::ostream& out,
                   std::ostream& errors);

    bool AdmitKey(uint16_t key, TShiftState shift, bool down) override;

    // Told after each picture saved, so the player sees that it happened.
    std::function<void()> OnSaved;

private:
    void Take();

    std::function<const TBitmap*()> FFrame;
    std::filesystem::path FFolder;
    std::ostream& FOut;
    std::ostream& FErrors;
    bool FHeld = false;  // one picture a press, however long the key repeats
};

}  // namespace ulvaren
