// SPDX-License-Identifier: MIT
// A folder of files held in memory, which the file services serve in place of
// the file system while it is installed: a driver that starts many games on
// the same data (a fuzzer, a benchmark) changes one file between games and
// reads nothing from disk. The game cannot tell: it asks the file services
// as it always does. With no set installed they go to the file system.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace ulvaren {

// The letter case the file services ignore in names: ASCII letters only, as
// the byte values of a name mean nothing more to them.
constexpr char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

class TFileSet {
public:
    enum class TEntry { None, File, Folder };

    // root: the absolute name the folder goes by ("/game"); it is the
    // current folder when the set is installed.
    explicit TFileSet(std::string root);

    // Puts bytes at name, relative to the root, slash separated, in place of
    // what was there; the folders on the way are made. No stream may be open
    // on a file while it is replaced.
    void Put(std::string_view name, std::string bytes);
    [[nodiscard]] const std::string& Root() const { return FRoot; }

    // What the file services ask, for names taken as the file system would
    // take them: absolute, or relative to the current folder; a backslash is
    // a character of a name; "." and ".." are followed.
    [[nodiscard]] TEntry Find(std::string_view name) const;
    // The bytes of the file at name; null when name is not a file.
    [[nodiscard]] const std::string* Bytes(std::string_view name) const;
    // The name of the entry of the folder at folder, file or folder, that is
    // name but for the case of ASCII letters (FoldCase); the first in name
    // order when several are. Null when there is none. Valid until the next
    // Put.
    [[nodiscard]] const std::string* EntryIgnoringCase(std::string_view folder, std::string_view name) const;
    [[nodiscard]] const std::string& Current() const { return FCurrent; }
    // False, and nothing changed, when folder is not one of the set's folders.
    bool SetCurrent(std::string_view folder);

private:
    // The absolute, lexically normal form of name, in FName: valid until the
    // next call. Names are asked for by the hundred as a game loads, and
    // each new string would be an allocation.
    [[nodiscard]] const std::string& Absolute(std::string_view name) const;
    // Makes the folder at path, absolute and normal, with those on the way.
    void AddFolders(const std::string& path);
    // Enters the last name of path, absolute and normal, in its folder.
    void AddEntry(const std::string& path);

    std::string FRoot;
    std::string FCurrent;  // absolute and normal, as Absolute makes it
    // Hashed: a game asks for a few names per sprite, and a lookup in a tree
    // compares strings a dozen times where a hash compares once.
    std::unordered_map<std::string, std::string> FFiles;
    // Each folder with its entries, by name folded to lower case: a damaged
    // list asks for a name that is not there by the hundred, and each is
    // looked for ignoring case.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> FFolders;
    mutable std::string FName;
    mutable std::string FFolded;
};

// Installs set for its lifetime: the file services see the set and nothing
// else, as if it were the whole file system. One at a time.
class TFileSetInstall {
public:
    explicit TFileSetInstall(TFileSet& set);
    ~TFileSetInstall();
    TFileSetInstall(const TFileSetInstall&) = delete;
    TFileSetInstall& operator=(const TFileSetInstall&) = delete;
};

// The installed set, or null.
TFileSet* InstalledFileSet();

}  // namespace ulvaren
