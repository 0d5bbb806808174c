// SPDX-License-Identifier: MIT
// File services over the standard library, with the name lookup that lets
// data made on a case-blind file system with backslash separators load here.
#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FileSet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ulvaren {

namespace {

constexpr const char* NotRegular = "It is not a regular file.";

#ifdef _WIN32
// Read as bytes, never as text with its line ends changed; nothing on this
// system waits for a writer when opened.
constexpr int ReadFlags = O_RDONLY | O_BINARY;
#else
constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

std::string NormaliseSeparators(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char sep = (c == '\\') ? '/' : c;
        if (sep == '/' && !out.empty() && out.back() == '/') {
            continue;
        }
        out.push_back(sep);
    }
    return out;
}

// A symbolic link counts as found even where it leads nowhere or round in a
// loop: a name that is there but cannot be opened is a fault to report, not
// a file that is missing.
bool ExistsOnDisk(const fs::path& p)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(p, ec);
    return !ec && fs::exists(status);
}

bool Exists(const fs::path& p)
{
    if (const TFileSet* set = InstalledFileSet()) {
        return set->Find(p.string()) != TFileSet::TEntry::None;
    }
    return ExistsOnDisk(p);
}

// Asked for every name the game opens: a name in a set is looked up as it is.
bool Exists(const std::string& name)
{
    if (const TFileSet* set = InstalledFileSet()) {
        return set->Find(name) != TFileSet::TEntry::None;
    }
    return ExistsOnDisk(name);
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// The entry of dir whose name matches name ignoring case; the first in name
// order when several do, so the choice does not depend on directory order.
bool FindIgnoringCase(const fs::path& dir, const std::string& name, std::string& found)
{
    const fs::path listed = dir.empty() ? fs::path(".") : dir;
    if (const TFileSet* set = InstalledFileSet()) {
        const std::string* match = set->EntryIgnoringCase(listed.string(), name);
        if (match != nullptr) {
            found = *match;
        }
        return match != nullptr;
    }
    std::error_code ec;
    fs::directory_iterator it(listed, ec);
    if (ec) {
        return false;
    }
    bool any = false;
    for (const auto& entry : it) {
        std::string candidate = entry.path().filename().string();
        if (SameIgnoringCase(candidate, name) && (!any || candidate < found)) {
            found = std::move(candidate);
            any = true;
        }
    }
    return any;
}

}  // namespace

namespace {

// Follows the components of normal (separators normalised, no leading
// separator) from the folder start, matching letter case where a component is
// not found as written.
std::string ResolveBelow(fs::path resolved, const std::string& normal)
{
    std::size_t start = 0;
    while (start <= normal.size()) {
        std::size_t end = normal.find('/', start);
        if (end == std::string::npos) {
            end = normal.size();
        }
        const std::string part = normal.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        fs::path direct = resolved / part;
        std::string match;
        if (part == "." || part == ".." || Exists(direct)) {
            resolved = std::move(direct);
        } else if (FindIgnoringCase(resolved, part, match)) {
            resolved /= match;
        } else {
            return {};
        }
    }
    return resolved.string();
}

// ResolvePath for a name not found as written.
std::string ResolveMissing(const std::string& text)
{
    // The name rules are for names from the data. The folder the player chose
    // may hold a backslash of its own (a name made on this system), and the
    // game joins its names to the current folder's path: that part is taken
    // as it stands.
    const std::string current = GetCurrentDir();
    if (!current.empty() && text.size() > current.size() && text.compare(0, current.size(), current) == 0 &&
        (text[current.size()] == '/' || text[current.size()] == '\\')) {
        const std::string rest = NormaliseSeparators(text.substr(current.size()));
        const std::string found = ResolveBelow(current, rest);
        return found.empty() ? current + rest : found;
    }
    const std::string normal = NormaliseSeparators(text);
    if (normal.empty() || Exists(normal)) {
        return normal;
    }
    const bool absolute = normal.front() == '/';
    const std::string found = ResolveBelow(absolute ? fs::path("/") : fs::path(), normal.substr(absolute ? 1 : 0));
    return found.empty() ? normal : found;
}

bool FoundAsWritten(const std::string& text) { return !text.empty() && Exists(text); }

}  // namespace

std::string ResolvePath(const std::string& text)
{
    return FoundAsWritten(text) ? text : ResolveMissing(text);
}

bool FileExists(const std::string& fileName)
{
    // Almost every name the game asks for is found as written: once is enough.
    return FoundAsWritten(fileName) || Exists(ResolveMissing(fileName));
}

bool DirectoryExists(const std::string& dirName)
{
    if (const TFileSet* set = InstalledFileSet()) {
        return set->Find(ResolvePath(dirName)) == TFileSet::TEntry::Folder;
    }
    std::error_code ec;
    return fs::is_directory(ResolvePath(dirName), ec);
}

std::string FolderFault(const std::string& dirName)
{
    if (const TFileSet* set = InstalledFileSet()) {
        const TFileSet::TEntry entry = set->Find(ResolvePath(dirName));
        return entry == TFileSet::TEntry::Folder ? std::string()
                                                 : std::strerror(entry == TFileSet::TEntry::None ? ENOENT : ENOTDIR);
    }
    // Listed, for the names looked up ignoring case, and searched, for the
    // files themselves.
    if (::access(ResolvePath(dirName).c_str(), R_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
}

std::string GetCurrentDir()
{
    if (const TFileSet* set = InstalledFileSet()) {
        return set->Current();
    }
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

bool SetCurrentDir(const std::string& dirName)
{
    if (TFileSet* set = InstalledFileSet()) {
        return set->SetCurrent(ResolvePath(dirName));
    }
    std::error_code ec;
    fs::current_path(ResolvePath(dirName), ec);
    return !ec;
}

std::string ExtractFilePath(const std::string& fileName)
{
    const std::size_t sep = fileName.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : fileName.substr(0, sep + 1);
}

TFileStream::TFileStream(const std::string& fileName) : FFileName(fileName)
{
    if (const TFileSet* set = InstalledFileSet()) {
        OpenInSet(*set, fileName);
        return;
    }
    const std::string path = ResolvePath(fileName);
    // Opening a named pipe or a device for reading can wait for ever for a
    // writer; only a regular file is data. The second look, on what was
    // really opened, closes the gap in which the name could be replaced.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        throw EFOpenError(path, NotRegular);
    }
    const int fd = ::open(path.c_str(), ReadFlags);
    if (fd < 0) {
        throw EFOpenError(path, std::strerror(errno));
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw EFOpenError(path, NotRegular);
    }
    FFile = ::fdopen(fd, "rb");
    if (FFile == nullptr) {
        const int error = errno;
        ::close(fd);
        throw EFOpenError(path, std::strerror(error));
    }
    FSize = info.st_size;
}

void TFileStream::OpenInSet(const TFileSet& set, const std::string& fileName)
{
    // A file found as written is the one ResolvePath would name.
    const std::string* bytes = set.Bytes(fileName);
    if (bytes == nullptr) {
        const std::string path = ResolvePath(fileName);
        bytes = set.Bytes(path);
        if (bytes == nullptr) {
            throw EFOpenError(path, set.Find(path) == TFileSet::TEntry::None ? std::strerror(ENOENT) : NotRegular);
        }
    }
    FBytes = {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()};
    FSize = static_cast<int64_t>(bytes->size());
}

TFileStream::TFileStream(const std::string& fileName, std::span<const uint8_t> bytes)
    : FFileName(fileName), FBytes(bytes), FSize(static_cast<int64_t>(bytes.size()))
{
}

TFileStream::~TFileStream()
{
    if (FFile != nullptr) {
        std::fclose(FFile);
    }
}

void TFileStream::Seek(int64_t position)
{
    FPosition = std::clamp<int64_t>(position, 0, FSize);
    if (FFile != nullptr) {
        std::fseek(FFile, static_cast<long>(FPosition), SEEK_SET);
    }
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (count <= 0) {
        return 0;
    }
    std::size_t got = 0;
    if (FFile != nullptr) {
        got = std::fread(buffer, 1, static_cast<std::size_t>(count), FFile);
    } else {
        got = static_cast<std::size_t>(std::min(count, FSize - FPosition));
        std::copy_n(FBytes.begin() + FPosition, got, static_cast<uint8_t*>(buffer));
    }
    FPosition += static_cast<int64_t>(got);
    return static_cast<int64_t>(got);
}

void TFileStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count > 0 && Read(buffer, count) != count) {
        throw EReadError();
    }
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) {
        return true;
    }
    const fs::path first = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path second = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && first == second;
}

std::string ReadWholeFile(const std::string& fileName)
{
    TFileStream stream(fileName);
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    if (!bytes.empty()) {
        stream.ReadBuffer(bytes.data(), stream.Size());
    }
    return bytes;
}

}  // namespace ulvaren
