// SPDX-License-Identifier: MIT
// The level source parser on any text: a fault is a ToolError; a source that
// reads is written back by the formatter to a text that reads the same.
#include "FuzzSupport.h"

#include "LevelSource.h"
#include "ToolMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace ulvaren;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<TScreenRecord> screens;
    try {
        screens = tools::ParseLevelSource(text, "level.lvl");
    } catch (const tools::ToolError&) {
        return 0;
    }
    const std::string scenario = tools::EncodeScenario(screens);
    std::vector<TScreenRecord> again;
    try {
        again = tools::ParseLevelSource(tools::FormatLevelSource(screens), "again.lvl");
    } catch (const tools::ToolError&) {
        fuzz::Broken("the formatter wrote a source the parser refuses");
    }
    if (tools::EncodeScenario(again) != scenario) {
        fuzz::Broken("the formatted source reads as other screens");
    }
    return 0;
}
