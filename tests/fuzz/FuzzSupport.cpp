// SPDX-License-Identifier: MIT
// The scratch folder of a fuzz process.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace ulvaren::fuzz {

namespace fs = std::filesystem;

namespace {

class ScratchFolder {
public:
    ScratchFolder()
    {
        // /dev/shm when there is one: millions of inputs are written here.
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

std::string WriteInput(const std::string& name, const uint8_t* data, std::size_t size)
{
    const fs::path file = ScratchDir() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the fuzz input " + file.string());
    }
    return file.string();
}

void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace ulvaren::fuzz
