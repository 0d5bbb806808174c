// SPDX-License-Identifier: MIT
// File services: existence, read-only streams, the current directory; from
// the file system, or from a set of files in memory when one is installed
// (FileSet.h).
//
// Names are taken as the game and its data files give them: a backslash
// separates folders as a slash does, a doubled separator reads as one, and a
// name not found as written is looked up ignoring letter case, one path
// component at a time, so data made on a case-blind file system loads as it is.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace ulvaren {

class TFileSet;

// The path that names the file text names on this file system: separators
// normalised, letter case matched against what exists. Where nothing matches,
// the normalised text.
std::string ResolvePath(const std::string& text);

// True when anything is found at the name, a folder, a device or a symbolic
// link that leads nowhere included:
// what is there but is no data is for the opener to report, not to be
// mistaken for a file that is missing.
bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& dirName);
// Why the files of the folder at dirName cannot be reached ("Permission
// denied"), or "" when they can.
std::string FolderFault(const std::string& dirName);
std::string GetCurrentDir();
// Reports success; callers may ignore it.
bool SetCurrentDir(const std::string& dirName);
// The folder part of a path, with its trailing separator ("" for a bare name).
std::string ExtractFilePath(const std::string& fileName);

// A file opened read-only, shared with other readers and writers.
class TFileStream {
public:
    // Raises EFOpenError, naming the file as found on this file system, when
    // it cannot be opened or is not a regular file (a folder, a named pipe, a
    // device). Never waits.
    explicit TFileStream(const std::string& fileName);
    // The bytes of a file already in memory, read as the file would be and
    // named fileName in what is raised; they must outlive the stream.
    TFileStream(const std::string& fileName, std::span<const uint8_t> bytes);
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    ~TFileStream();

    [[nodiscard]] int64_t Position() const { return FPosition; }
    [[nodiscard]] int64_t Size() const { return FSize; }
    void Seek(int64_t position);
    // Reads up to count bytes and returns how many were there: fewer only at
    // the end of the file. Never raises, for readers that meet damage often.
    int64_t Read(void* buffer, int64_t count);
    // Reads exactly count bytes or raises EReadError; on a short read the
    // bytes that were there are in buffer and the position is at the end.
    void ReadBuffer(void* buffer, int64_t count);
    [[nodiscard]] const std::string& FileName() const { return FFileName; }

private:
    void OpenInSet(const TFileSet& set, const std::string& fileName);

    std::string FFileName;
    std::FILE* FFile = nullptr;     // null for bytes in memory
    std::span<const uint8_t> FBytes;
    int64_t FPosition = 0;
    int64_t FSize = 0;
};

// True when the two names lead to one file (through links too), or to one
// place where neither is there yet: a tool must not write over its input.
bool SameFile(const std::string& a, const std::string& b);

// The whole of a file that is known to exist, read through TFileStream.
std::string ReadWholeFile(const std::string& fileName);

}  // namespace ulvaren
