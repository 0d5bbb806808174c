// SPDX-License-Identifier: MIT
// The sprite file writer of the tools; the reader is the game's own.
#include "SpriteWrite.h"

#include "ToolMain.h"

namespace ulvaren::tools {

std::string EncodeSpriteFile(const TSprite& S)
{
    if (S.W == 0 || S.H == 0) {
        throw ToolError("a sprite must be at least 1 by 1 pixel");
    }
    if (S.Pixels.size() != static_cast<std::size_t>(S.W) * S.H) {
        throw ToolError("sprite pixel count does not match its size");
    }
    const unsigned rw = S.W - 1u;
    const unsigned rh = S.H - 1u;
    std::string bytes;
    bytes.reserve(4 + S.Pixels.size());
    bytes.push_back(static_cast<char>(rw & 0xFF));
    bytes.push_back(static_cast<char>(rw >> 8));
    bytes.push_back(static_cast<char>(rh & 0xFF));
    bytes.push_back(static_cast<char>(rh >> 8));
    bytes.append(S.Pixels.begin(), S.Pixels.end());
    return bytes;
}

void WriteSpriteFile(const std::string& fileName, const TSprite& S)
{
    std::string bytes;
    try {
        bytes = EncodeSpriteFile(S);
    } catch (const ToolError& e) {
        throw ToolError(fileName + ": " + e.what());
    }
    WriteFileBytes(fileName, bytes);
}

}  // namespace ulvaren::tools
