// SPDX-License-Identifier: MIT
// Header check of sprite files for the tools.
#include "SpriteProbe.h"

#include "platform/Files.h"

#include <cstdint>

namespace ulvaren::tools {

std::string SpriteFileShortfall(const std::string& fileName)
{
    if (!FileExists(fileName)) {
        return {};
    }
    try {
        TFileStream stream(fileName);
        if (stream.Size() < 4) {
            return {};  // the loader's own read error says it best
        }
        uint8_t header[4] = {0, 0, 0, 0};
        stream.ReadBuffer(header, 4);
        const int64_t w = (header[0] | (header[1] << 8)) + 1;
        const int64_t h = (header[2] | (header[3] << 8)) + 1;
        const int64_t have = stream.Size() - 4;
        if (have < w * h) {
            return std::to_string(have) + " of " + std::to_string(w * h) + " pixel bytes for " + std::to_string(w) +
                   " x " + std::to_string(h) + " pixels";
        }
    } catch (const std::exception&) {
        return {};  // the loader meets the same fault and reports it
    }
    return {};
}

}  // namespace ulvaren::tools
