// SPDX-License-Identifier: MIT
// A temporary file beside the old one and a rename over it.
#include "platform/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace ulvaren {

namespace fs = std::filesystem;

namespace {

// Beyond this many links in a row the name leads nowhere (as the system's
// own limit has it).
constexpr int MaxLinks = 40;

std::string Named(const fs::path& name, const std::string& fault)
{
    return name.string() + ": " + fault;
}

// Unique among the writers of this process and of any other: two writers of
// one file never share a temporary file.
fs::path TemporaryBeside(const fs::path& target)
{
    static std::atomic<unsigned> counter{0};
    fs::path temporary = target;
    temporary += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

}  // namespace

fs::path LinkTarget(const fs::path& name)
{
    fs::path target = name;
    for (int links = 0; links < MaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)) || error) {
            return target;
        }
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            return target;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return name;
}

TFileReplacement::TFileReplacement(const fs::path& name) : FName(name), FTarget(LinkTarget(name))
{
    std::error_code error;
    const fs::file_status status = fs::status(FTarget, error);
    const bool inPlace = fs::exists(status) && !fs::is_regular_file(status);
    if (!inPlace) {
        FTemporary = TemporaryBeside(FTarget);
    }
    FFile.open(inPlace ? FTarget : FTemporary, std::ios::binary | std::ios::trunc);
    if (!FFile) {
        const std::string why = std::strerror(errno);
        Discard();
        throw std::runtime_error(Named(FName, "cannot be written (" + why + ")"));
    }
    if (!inPlace && fs::is_regular_file(status)) {
        // The new file keeps who may read the old one.
        fs::permissions(FTemporary, status.permissions(), error);
    }
}

TFileReplacement::~TFileReplacement()
{
    if (!FDone) {
        Discard();
    }
}

void TFileReplacement::Discard() noexcept
{
    FDone = true;
    FFile.close();
    if (!FTemporary.empty()) {
        std::error_code ignored;
        fs::remove(FTemporary, ignored);
    }
}

void TFileReplacement::Commit()
{
    FFile.close();
    if (!FFile) {
        const int writeError = errno;
        Discard();
        throw std::runtime_error(Named(FName, "cannot be written in full" +
                                                  (writeError != 0 ? " (" + std::string(std::strerror(writeError)) + ")"
                                                                   : std::string())));
    }
    FDone = true;
    if (FTemporary.empty()) {
        return;
    }
    std::error_code error;
    fs::rename(FTemporary, FTarget, error);
    if (error) {
        Discard();
        throw std::runtime_error(Named(FName, "cannot be replaced (" + error.message() + ")"));
    }
}

void ReplaceFile(const fs::path& name, std::string_view bytes)
{
    TFileReplacement file(name);
    file.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.Commit();
}

}  // namespace ulvaren
