// SPDX-License-Identifier: MIT
// Script commands from memory or from a file read as a stream.
#include "ScriptSource.h"

#include <array>
#include <filesystem>

namespace ulvaren::replay {

namespace {

// Lets a unique_ptr close the C file; a file made by std::tmpfile is removed by the library once
// it is closed.
struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// Reads a C file, which is what a temporary file without a name is.
class TStdioBuffer final : public std::streambuf {
public:
    // Starts with an empty get area, so the first read goes straight to underflow.
    explicit TStdioBuffer(TFilePtr file) : FFile(std::move(file)) { setg(FData.data(), FData.data(), FData.data()); }

protected:
    // Refills the whole buffer from the file's current place. A read of nothing, at the end or on
    // an error, reports end of file, and that ends the script for the reader.
    int_type underflow() override
    {
        const std::size_t read = std::fread(FData.data(), 1, FData.size(), FFile.get());
        if (read == 0) {
            return traits_type::eof();
        }
        setg(FData.data(), FData.data(), FData.data() + read);
        return traits_type::to_int_type(*gptr());
    }

    // Moves the C file and empties the get area, so the next read refills from the new place. A
    // failed seek returns the -1 position that Rewind tests for.
    pos_type seekpos(pos_type position, std::ios_base::openmode /*which*/) override
    {
        if (std::fseek(FFile.get(), static_cast<long>(std::streamoff(position)), SEEK_SET) != 0) {
            return pos_type(off_type(-1));
        }
        setg(FData.data(), FData.data(), FData.data());
        return position;
    }

private:
    TFilePtr FFile;
    std::array<char, 64 * 1024> FData{};
};

}  // namespace

bool TCommandList::Next(TCommand& command)
{
    if (FNext >= FCommands.size()) {
        return false;
    }
    command = FCommands[FNext++];
    return true;
}

// FIn is built over the buffer FBuffer already holds. This works only because FBuffer is declared
// before FIn and so is set first.
TScriptFile::TScriptFile(TMade /*made*/, std::unique_ptr<std::streambuf> buffer) : FBuffer(std::move(buffer)), FIn(FBuffer.get()) {}

std::unique_ptr<TScriptFile> TScriptFile::Open(const std::string& fileName)
{
    std::error_code error;
    // The error_code form does not throw. A name that does not exist also takes this branch, where
    // the failed ifstream gives nullptr.
    if (!std::filesystem::is_regular_file(fileName, error)) {
        // A pipe or a terminal is read once: what it gives is kept aside.
        std::ifstream stream(fileName, std::ios::binary);
        return stream ? Copy(stream) : nullptr;
    }
    auto buffer = std::make_unique<std::filebuf>();
    if (buffer->open(fileName, std::ios::in | std::ios::binary) == nullptr) {
        return nullptr;
    }
    return std::make_unique<TScriptFile>(TMade{}, std::move(buffer));
}

std::unique_ptr<TScriptFile> TScriptFile::Copy(std::istream& in)
{
    TFilePtr file(std::tmpfile());
    if (!file) {
        return nullptr;
    }
    std::array<char, 64 * 1024> chunk{};
    // The last read falls short and sets the fail bit, but what it got is still counted by gcount
    // and written.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0 && std::fwrite(chunk.data(), 1, got, file.get()) != got) {
            return nullptr;
        }
    }
    if (std::fflush(file.get()) != 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return nullptr;
    }
    auto script = std::make_unique<TScriptFile>(TMade{}, std::make_unique<TStdioBuffer>(std::move(file)));
    // Only a bad stream marks the source failed. Reaching the end of file, with the fail bit it
    // brings, is the normal end.
    script->FSourceFailed = in.bad();
    return script;
}

std::string TScriptFile::Check()
{
    // A reader of its own. Its EScriptError leaves Check before Rewind, so FChecked stays -1, and
    // Next (0 played >= -1 checked) plays nothing.
    TScriptReader reader(FIn);
    TCommand command;
    int64_t count = 0;
    while (reader.Next(command)) {
        ++count;
    }
    // A stream that failed while it was copied ends where it failed.
    if (FSourceFailed) {
        throw EScriptError(reader.Line() + 1, "the script cannot be read further");
    }
    Rewind();
    FChecked = count;
    return reader.CutOff();
}

bool TScriptFile::Next(TCommand& command)
{
    if (FPlayed >= FChecked) {
        return false;
    }
    try {
        // Check read this far without fault, so an end or error here means the file changed since.
        // FChecked is set to FPlayed, so every later call returns false without reading.
        if (!FReader->Next(command)) {
            FChecked = FPlayed;
            return false;
        }
    } catch (const EScriptError&) {
        FChecked = FPlayed;
        return false;
    }
    ++FPlayed;
    return true;
}

void TScriptFile::Rewind()
{
    // Clears the end-of-file state the first pass left, which would otherwise fail every read of
    // the second. The new reader starts its line count again.
    FIn.clear();
    if (FBuffer->pubseekpos(0, std::ios::in) == std::streampos(std::streamoff(-1))) {
        throw EScriptError(0, "the script cannot be read again to be played");
    }
    FReader = std::make_unique<TScriptReader>(FIn);
}

}  // namespace ulvaren::replay
