// SPDX-License-Identifier: MIT
// Comparing two traces of a run event by event: where a recorded run goes
// astray after a change to a level or to the game, and in which values.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ulvaren::replay {

// A trace line that is not one: the message names the line.
class ETraceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One event of the new run where something differs from the old trace.
struct TEventDifference {
    int64_t Event = 0;  // "i" of the new run
    int Line = 0;       // script line
    int64_t Tick = 0;   // timer ticks of the script so far, this one included
    std::string Kind;   // "ev" of the new run
    // "FX 120 -> 118", in the order of the line; tile cells as
    // "field[row 7, column 3]", enemies by slot as "enemies[slot 2].EX".
    std::vector<std::string> Fields;
};

struct TTraceComparison {
    int64_t OldEvents = 0;
    int64_t NewEvents = 0;
    // The first event whose state differs in anything.
    std::optional<TEventDifference> First;
    // The first event where the hero, the enemies or the game's own state
    // differ, the tiles and the picture left aside: where the run itself goes
    // astray. Empty when only tiles or pictures differ.
    std::optional<TEventDifference> FirstInPlay;

    [[nodiscard]] bool Same() const { return !First && OldEvents == NewEvents; }
};

// oldName names the old trace in messages. Raises ETraceError for a line of
// either trace that cannot be read.
TTraceComparison CompareTraces(std::istream& oldTrace, const std::string& oldName, std::istream& newTrace);

// The report, as ulvaren-replay --compare prints it.
std::string DescribeComparison(const TTraceComparison& comparison, const std::string& oldName);

}  // namespace ulvaren::replay
