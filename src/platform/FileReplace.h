// SPDX-License-Identifier: MIT
// Writing a file anew without ever leaving half of it: the bytes go to a
// temporary file in the same folder, which is renamed over the old file only
// once every byte is written. A full disk, a file-size limit or a crash leaves
// the old file whole and no stump in its place.
//
// A name that is a symbolic link is written through: the file the link leads
// to is replaced, and the link stays. A name that is no plain file (a device
// such as /dev/null, a pipe) is written to directly: it cannot be replaced.
#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

namespace ulvaren {

// The file that the name leads to through any symbolic links, or the name
// itself where it is none (or the links go round in a loop).
std::filesystem::path LinkTarget(const std::filesystem::path& name);

class TFileReplacement {
public:
    // Raises std::runtime_error naming the file when nothing can be written
    // beside it.
    explicit TFileReplacement(const std::filesystem::path& name);
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;
    // Without Commit the temporary file is removed and the old one stays.
    ~TFileReplacement();

    std::ostream& Stream() { return FFile; }
    // Puts the new file in the old one's place. Raises std::runtime_error
    // naming the file when a byte was not written or the rename failed.
    void Commit();

private:
    void Discard() noexcept;

    std::filesystem::path FName;       // as given, for messages
    std::filesystem::path FTarget;     // where the bytes end up
    std::filesystem::path FTemporary;  // empty when written in place
    std::ofstream FFile;
    bool FDone = false;
};

// The whole of a file written through a TFileReplacement.
void ReplaceFile(const std::filesystem::path& name, std::string_view bytes);

}  // namespace ulvaren
