// SPDX-License-Identifier: MIT
// The sprite file writer of the tools; the reader is the game's own.
#include "SpriteWrite.h"

#include "ToolMain.h"

#include "platform/FileReplace.h"

namespace ulvaren::tools {

namespace {

// The four bytes before the pixels, once S is found whole.
std::string SpriteHeader(const TSprite& S)
{
    if (S.W == 0 || S.H == 0) {
        throw ToolError("a sprite must be at least 1 by 1 pixel");
    }
    if (S.Pixels.size() != static_cast<std::size_t>(S.W) * S.H) {
        throw ToolError("sprite pixel count does not match its size");
    }
    const unsigned rw = S.W - 1u;
    const unsigned rh = S.H - 1u;
    return {static_cast<char>(rw & 0xFF), static_cast<char>(rw >> 8), static_cast<char>(rh & 0xFF),
            static_cast<char>(rh >> 8)};
}

}  // namespace

std::string EncodeSpriteFile(const TSprite& S)
{
    std::string bytes = SpriteHeader(S);
    bytes.append(S.Pixels.begin(), S.Pixels.end());
    return bytes;
}

void WriteSpriteFile(const std::string& fileName, const TSprite& S)
{
    std::string header;
    try {
        header = SpriteHeader(S);
    } catch (const ToolError& e) {
        throw ToolError(fileName + ": " + e.what());
    }
    // The pixels go out as they are: a large sprite is not copied first.
    try {
        TFileReplacement file(fileName);
        file.Stream().write(header.data(), static_cast<std::streamsize>(header.size()));
        file.Stream().write(reinterpret_cast<const char*>(S.Pixels.data()),
                            static_cast<std::streamsize>(S.Pixels.size()));
        file.Commit();
    } catch (const std::runtime_error& e) {
        throw ToolError(e.what());
    }
}

}  // namespace ulvaren::tools
