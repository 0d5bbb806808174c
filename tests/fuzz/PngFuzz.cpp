// SPDX-License-Identifier: MIT
// The PNG reader of the sprite tool on any file: a fault is a ToolError, and
// a picture it reads holds four bytes for each of its pixels.
#include "FuzzSupport.h"

#include "PngRead.h"
#include "ToolMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace ulvaren;
    const std::string file = fuzz::WriteInput("in.png", data, size);
    try {
        const tools::RgbaImage image = tools::ReadPng(file);
        if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4) {
            fuzz::Broken("a picture without four bytes a pixel");
        }
    } catch (const tools::ToolError&) {
    }
    return 0;
}
