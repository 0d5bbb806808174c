// SPDX-License-Identifier: MIT
// The in-memory folder the file services may serve in place of the file system.
#include "platform/FileSet.h"

#include <algorithm>
#include <stdexcept>

namespace ulvaren {

namespace {

// The one installed set: the file services are free functions, as the file
// system they stand for is one for the whole process.
TFileSet* Installed = nullptr;

std::string Parent(const std::string& path)
{
    const std::size_t sep = path.rfind('/');
    return sep == 0 ? std::string("/") : path.substr(0, sep);
}

// The last component of an absolute name other than "/".
std::string LastName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// Appends the components of name to out, each after a slash, following "."
// and ".." lexically, as the file system follows the names it is given: the
// folders named on the way are all in the set.
void AppendNormal(std::string& out, std::string_view name)
{
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            out.resize(out.empty() ? 0 : out.rfind('/'));
            continue;
        }
        out += '/';
        out += part;
    }
}

}  // namespace

TFileSet::TFileSet(std::string root)
{
    if (!root.starts_with('/')) {
        throw std::invalid_argument("a file set's root is an absolute name, not " + root);
    }
    FRoot = Absolute(root);
    FCurrent = FRoot;
    FFolders["/"];
    AddFolders(FRoot);
}

void TFileSet::AddFolders(const std::string& path)
{
    if (path == "/" || FFolders.contains(path)) {
        return;
    }
    if (FFiles.contains(path)) {
        throw std::invalid_argument("a file set cannot put a folder in place of the file " + path);
    }
    AddFolders(Parent(path));
    AddEntry(path);
    FFolders[path];
}

void TFileSet::AddEntry(const std::string& path)
{
    std::string name = LastName(path);
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    auto& entries = FFolders[Parent(path)];
    const auto [entry, added] = entries.try_emplace(std::move(folded), name);
    if (!added && name < entry->second) {
        entry->second = std::move(name);
    }
}

void TFileSet::Put(std::string_view name, std::string bytes)
{
    std::string path = Absolute(FRoot + "/" + std::string(name));
    if (FFolders.contains(path)) {
        throw std::invalid_argument("a file set cannot put a file in place of the folder " + path);
    }
    AddFolders(Parent(path));
    AddEntry(path);
    FFiles.insert_or_assign(std::move(path), std::move(bytes));
}

const std::string& TFileSet::Absolute(std::string_view name) const
{
    FName.clear();
    // The current folder is kept normal: only the name needs following.
    if (!name.starts_with('/') && FCurrent != "/") {
        FName.append(FCurrent);
    }
    AppendNormal(FName, name);
    if (FName.empty()) {
        FName.push_back('/');
    }
    return FName;
}

TFileSet::TEntry TFileSet::Find(std::string_view name) const
{
    if (name.empty()) {
        return TEntry::None;
    }
    const std::string& path = Absolute(name);
    if (FFiles.contains(path)) {
        return TEntry::File;
    }
    return FFolders.contains(path) ? TEntry::Folder : TEntry::None;
}

const std::string* TFileSet::Bytes(std::string_view name) const
{
    const auto found = FFiles.find(Absolute(name));
    return found == FFiles.end() ? nullptr : &found->second;
}

const std::string* TFileSet::EntryIgnoringCase(std::string_view folder, std::string_view name) const
{
    const auto entries = FFolders.find(Absolute(folder));
    if (entries == FFolders.end()) {
        return nullptr;
    }
    FFolded.assign(name);
    std::transform(FFolded.begin(), FFolded.end(), FFolded.begin(), FoldCase);
    const auto entry = entries->second.find(FFolded);
    return entry == entries->second.end() ? nullptr : &entry->second;
}

bool TFileSet::SetCurrent(std::string_view folder)
{
    std::string path = Absolute(folder);
    if (folder.empty() || !FFolders.contains(path)) {
        return false;
    }
    FCurrent = std::move(path);
    return true;
}

TFileSetInstall::TFileSetInstall(TFileSet& set)
{
    if (Installed != nullptr) {
        throw std::logic_error("a file set is installed already");
    }
    Installed = &set;
}

TFileSetInstall::~TFileSetInstall() { Installed = nullptr; }

TFileSet* InstalledFileSet() { return Installed; }

}  // namespace ulvaren
