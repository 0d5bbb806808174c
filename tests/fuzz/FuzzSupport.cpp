// SPDX-License-Identifier: MIT
// The scratch folder of a fuzz process.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace ulvaren::fuzz {

namespace fs = std::filesystem;

namespace {

class ScratchFolder {
public:
    ScratchFolder()
    {
        // /dev/shm when there is one: the game folder is rewritten for each input.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        FPath = base / ("ulvaren-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(FPath);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(FPath, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

}  // namespace

const fs::path& ScratchDir()
{
    static const ScratchFolder folder;
    return folder.Path();
}

void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace ulvaren::fuzz
