// SPDX-License-Identifier: MIT
// The screen record reader on any scenario file: no screen holds more than
// five enemies or a type outside 1 to 8, and a file read without a fault is
// the records it gave, byte for byte.
#include "FuzzSupport.h"

#include "world/ScenarioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace ulvaren;
    const TScenarioContents contents = ReadScenarioBytes("LEVEL1.SF!", std::span<const uint8_t>(data, size));
    std::vector<uint8_t> again;
    again.reserve(size);
    for (const TScreenRecord& screen : contents.Screens) {
        if (screen.Count > MaxEnemys) {
            fuzz::Broken("more than five enemies");
        }
        for (int i = 0; i < screen.Count; ++i) {
            const uint8_t type = screen.Enemies[static_cast<std::size_t>(i)].EType;
            if (type < 1 || type > MaxEnemyType) {
                fuzz::Broken("an enemy type outside 1 to 8");
            }
        }
        AppendScreenRecord(screen, again);
    }
    if (contents.Faults.empty() && (again.size() != size || !std::equal(again.begin(), again.end(), data))) {
        fuzz::Broken("a sound file is not the records read from it");
    }
    if (!contents.Faults.empty() && contents.Faults.front().Screen < 1) {
        fuzz::Broken("a fault without its screen");
    }
    return 0;
}
