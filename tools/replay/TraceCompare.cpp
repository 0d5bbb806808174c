// SPDX-License-Identifier: MIT
// Comparing traces: each line is taken apart into its values, named as a
// reader finds them, and the values of the same event are matched by name.
#include "TraceCompare.h"

#include "Text.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ulvaren::replay {

namespace {

using TValues = std::vector<std::pair<std::string, std::string>>;

// Deeper than any trace line nests; a line nesting deeper is no trace line.
constexpr int MaxDepth = 8;
// Differences listed for one event before the rest are only counted.
constexpr std::size_t MaxListed = 12;

// Carries why a line could not be read. NextEvent turns it into an ETraceError that names the
// trace and the line, so it never leaves this file.
struct TLineFault {
    std::string What;
};

// A reader of one trace line that keeps every scalar as its text, under a
// name that says where it sits.
class TLineReader {
public:
    // The text is only viewed, so the string behind it must live until Read returns. A reader
    // serves one Read, since Read moves its values out.
    explicit TLineReader(std::string_view text) : FText(text) {}

    // Only an object is accepted at the top. Its keys become bare names such as "FX", nested keys
    // become "a.b" and array elements "a[0]". Blanks may surround the object, but anything else
    // after its closing brace is a fault.
    TValues Read()
    {
        Blanks();
        Object("", 0);
        Blanks();
        if (FPos != FText.size()) {
            throw TLineFault{"text after the object"};
        }
        return std::move(FValues);
    }

private:
    // depth counts the containers around the value. The check bounds the recursion, so a line
    // nested too deep ends in a TLineFault.
    void Value(const std::string& name, int depth)
    {
        if (depth > MaxDepth) {
            throw TLineFault{"nested too deep"};
        }
        Blanks();
        const char c = Peek();
        if (c == '{') {
            Object(name, depth + 1);
        } else if (c == '[') {
            Array(name, depth + 1);
        } else {
            // Anything that is not a container is kept as its raw text, so 120 and "120" stay
            // different values.
            FValues.emplace_back(name, Scalar());
        }
    }

    void Object(const std::string& name, int depth)
    {
        Expect('{');
        Blanks();
        if (Peek() == '}') {
            ++FPos;
            // An empty object still leaves a value under its name, so a change between {} and a
            // filled object shows as names appearing or vanishing.
            FValues.emplace_back(name, "{}");
            return;
        }
        for (;;) {
            Blanks();
            const std::string key = String();
            Blanks();
            Expect(':');
            // A top-level key stands alone, and a nested key is prefixed by its parent's name: "a"
            // then "b" gives "a.b".
            Value(name.empty() ? key : name + "." + key, depth);
            Blanks();
            if (Peek() == ',') {
                ++FPos;
                continue;
            }
            Expect('}');
            return;
        }
    }

    void Array(const std::string& name, int depth)
    {
        Expect('[');
        Blanks();
        if (Peek() == ']') {
            ++FPos;
            FValues.emplace_back(name, "[]");
            return;
        }
        for (int index = 0;; ++index) {
            Blanks();
            // first marks where this element's values begin in FValues, so NameElement renames
            // only those.
            const std::size_t first = FValues.size();
            Value(name + "[" + std::to_string(index) + "]", depth);
            NameElement(name, index, first);
            Blanks();
            if (Peek() == ',') {
                ++FPos;
                continue;
            }
            Expect(']');
            return;
        }
    }

    // Tiles by their place on the screen and enemies by their slot read
    // better than by their index, and an enemy gone from the list does not
    // shift the names of the others.
    void NameElement(const std::string& name, int index, std::size_t first)
    {
        // Every value the element produced starts with plain, so replacing that prefix is enough.
        // Arrays nested inside were renamed already, behind this prefix.
        const std::string plain = name + "[" + std::to_string(index) + "]";
        std::string better;
        if (name == "field") {
            // The field is read as rows of ten cells: index 73 becomes row 7, column 3.
            better = "field[row " + std::to_string(index / 10) + ", column " + std::to_string(index % 10) + "]";
        } else {
            // Elements of other arrays are renamed only when they hold a "slot" value, whose raw
            // text is used: slot 2 gives "enemies[slot 2]". An element without a slot keeps its
            // index.
            const auto slot = std::find_if(FValues.begin() + static_cast<std::ptrdiff_t>(first), FValues.end(),
                                           [&](const auto& value) { return value.first == plain + ".slot"; });
            if (slot == FValues.end()) {
                return;
            }
            better = name + "[slot " + slot->second + "]";
        }
        for (auto it = FValues.begin() + static_cast<std::ptrdiff_t>(first); it != FValues.end(); ++it) {
            it->first.replace(0, plain.size(), better);
        }
    }

    std::string Scalar()
    {
        // A quoted scalar keeps its quotes, so a string never equals a bare word with the same
        // letters.
        if (Peek() == '"') {
            const std::size_t start = FPos;
            String();
            return std::string(FText.substr(start, FPos - start));
        }
        const std::size_t start = FPos;
        // An unquoted scalar such as 120, true or null runs to the next comma, closing bracket or
        // blank. An empty run means a separator stands where a value should be.
        while (FPos < FText.size() && std::string_view(",]} \t").find(FText[FPos]) == std::string_view::npos) {
            ++FPos;
        }
        if (FPos == start) {
            throw TLineFault{"a value is missing"};
        }
        return std::string(FText.substr(start, FPos - start));
    }

    // The string's text without its quotes, escapes left as they stand.
    std::string String()
    {
        Expect('"');
        const std::size_t start = FPos;
        while (FPos < FText.size() && FText[FPos] != '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. A backslash at the very end steps past the text and is caught below as an
            // unended string.
            FPos += FText[FPos] == '\\' ? 2 : 1;
        }
        if (FPos >= FText.size()) {
            throw TLineFault{"a string does not end"};
        }
        // FPos moves past the closing quote after the length is taken.
        return std::string(FText.substr(start, FPos++ - start));
    }

    void Blanks()
    {
        // Carriage returns count as blanks, so lines with CRLF endings still read.
        while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\r')) {
            ++FPos;
        }
    }

    // Returning '\0' at the end makes every Expect and comparison fail there instead of reading
    // past the text.
    [[nodiscard]] char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }

    void Expect(char c)
    {
        if (Peek() != c) {
            // The column in the message is 1-based.
            throw TLineFault{std::string("'") + c + "' expected at column " + std::to_string(FPos + 1)};
        }
        ++FPos;
    }

    std::string_view FText;
    std::size_t FPos = 0;
    TValues FValues;
};

// The next trace line of in, taken apart; false at the end.
bool NextEvent(std::istream& in, const std::string& name, int64_t& lineNumber, TValues& values)
{
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Blank lines, a lone CR among them, are skipped but still counted, so messages give the
        // line's true number in the file.
        if (line.empty() || line == "\r") {
            continue;
        }
        try {
            values = TLineReader(line).Read();
        } catch (const TLineFault& fault) {
            throw ETraceError(name + ": line " + std::to_string(lineNumber) + " is not a trace line (" + fault.What +
                              ")");
        }
        return true;
    }
    return false;
}

// An absent name yields an empty string. No read value is ever empty, because Scalar refuses an
// empty run.
std::string ValueOf(const TValues& values, std::string_view name)
{
    const auto it = std::find_if(values.begin(), values.end(), [&](const auto& value) { return value.first == name; });
    return it == values.end() ? std::string() : it->second;
}

// The numbers of a run that are no state of the game: the same event of an
// edited script may stand on another line.
bool IsBookkeeping(std::string_view name) { return name == "i" || name == "line"; }

// Matches the tile field's names, which all start with "field" even after NameElement renames
// them, and the picture buffer "fbuf". Their changes count for First but not for FirstInPlay.
bool IsPicture(std::string_view name) { return name == "fbuf" || name.starts_with("field"); }

// An empty value stands for a name missing on one side and is shown as "(none)".
std::string Shown(const std::string& value) { return value.empty() ? "(none)" : Printable(value); }

struct TEventDiff {
    std::vector<std::string> All;
    std::vector<std::string> Play;  // the tiles and the picture left out
};

TEventDiff Differences(const TValues& before, const TValues& after)
{
    // The map views the strings of before, which must outlive it. Each matched name is erased, so
    // after the first loop old holds only the names that vanished.
    std::unordered_map<std::string_view, std::string_view> old;
    for (const auto& [name, value] : before) {
        old.emplace(name, value);
    }
    TEventDiff diff;
    const auto note = [&diff](const std::string& name, const std::string& from, const std::string& to) {
        diff.All.push_back(name + " " + Shown(from) + " -> " + Shown(to));
        if (!IsPicture(name)) {
            diff.Play.push_back(diff.All.back());
        }
    };
    // Changed and new values are listed in the order of the new line, then vanished ones in the
    // order of the old line. "i" and "line" are skipped on both sides.
    for (const auto& [name, value] : after) {
        if (IsBookkeeping(name)) {
            continue;
        }
        const auto it = old.find(name);
        if (it == old.end()) {
            note(name, "", value);
        } else {
            if (it->second != value) {
                note(name, std::string(it->second), value);
            }
            old.erase(it);
        }
    }
    for (const auto& [name, value] : before) {
        if (old.contains(name) && !IsBookkeeping(name)) {
            note(name, value, "");
        }
    }
    return diff;
}

TEventDifference Describe(const TValues& event, int64_t tick, std::vector<std::string> fields)
{
    TEventDifference difference;
    // Prepending "0" turns a missing value into 0 instead of an exception from stoll: "12" reads
    // as "012", that is 12, and an empty value reads as "0".
    difference.Event = std::stoll(std::string("0").append(ValueOf(event, "i")));
    difference.Line = static_cast<int>(std::stol(std::string("0").append(ValueOf(event, "line"))));
    difference.Tick = tick;
    const std::string kind = ValueOf(event, "ev");
    // Drops the first and last characters, the quotes of the JSON string, so "\"tick\"" gives
    // tick.
    difference.Kind = kind.size() >= 2 ? kind.substr(1, kind.size() - 2) : kind;
    difference.Fields = std::move(fields);
    return difference;
}

std::string Where(const TEventDifference& difference)
{
    return "line " + std::to_string(difference.Line) + ", tick " + std::to_string(difference.Tick) + " (event " +
           std::to_string(difference.Event) + ", " + Printable(difference.Kind) + ")";
}

void AppendFields(std::string& out, const std::vector<std::string>& fields)
{
    // At most MaxListed changes are listed. With 15 changes there are 12 lines and then "... and 3
    // more".
    for (std::size_t n = 0; n < fields.size() && n < MaxListed; ++n) {
        out += "  " + fields[n] + "\n";
    }
    if (fields.size() > MaxListed) {
        out += "  ... and " + std::to_string(fields.size() - MaxListed) + " more\n";
    }
}

}  // namespace

// Events are paired by position, the n-th of one trace with the n-th of the other. Because "i" and
// "line" are left out, an event that moved to another script line still matches.
TTraceComparison CompareTraces(std::istream& oldTrace, const std::string& oldName, std::istream& newTrace)
{
    TTraceComparison result;
    int64_t oldLine = 0;
    int64_t newLine = 0;
    int64_t ticks = 0;
    TValues before;
    TValues after;
    for (;;) {
        // Both traces are read in step, and each read parses its line. An unreadable line in
        // either trace raises ETraceError, even after a difference was found.
        const bool haveOld = NextEvent(oldTrace, oldName, oldLine, before);
        const bool haveNew = NextEvent(newTrace, "the new trace", newLine, after);
        result.OldEvents += haveOld ? 1 : 0;
        result.NewEvents += haveNew ? 1 : 0;
        if (!haveOld || !haveNew) {
            // The rest of the longer one is only counted.
            while (haveOld && NextEvent(oldTrace, oldName, oldLine, before)) {
                ++result.OldEvents;
            }
            while (haveNew && NextEvent(newTrace, "the new trace", newLine, after)) {
                ++result.NewEvents;
            }
            return result;
        }
        // ticks counts the new run's tick events up to and including this one, which is what
        // Describe records.
        if (ValueOf(after, "ev") == "\"tick\"") {
            ++ticks;
        }
        // Once FirstInPlay is known, nothing more is compared and the loop only counts events and
        // ticks. First is always set by then, since Play is drawn from All.
        if (result.FirstInPlay) {
            continue;
        }
        TEventDiff diff = Differences(before, after);
        if (diff.All.empty()) {
            continue;
        }
        if (!result.First) {
            // First is recorded once, with all its changes, pictures included.
            result.First = Describe(after, ticks, diff.All);
        }
        if (!diff.Play.empty()) {
            result.FirstInPlay = Describe(after, ticks, std::move(diff.Play));
        }
    }
}

std::string DescribeComparison(const TTraceComparison& comparison, const std::string& oldName)
{
    const std::string old = Printable(oldName);
    // Same needs no difference and equal counts, so a trace that is a prefix of the other is still
    // reported.
    if (comparison.Same()) {
        return "the run agrees with " + old + " in all " + std::to_string(comparison.NewEvents) + " events\n";
    }
    std::string out;
    if (comparison.First) {
        out += "first difference from " + old + ": " + Where(*comparison.First) + "\n";
        AppendFields(out, comparison.First->Fields);
    }
    // When First and FirstInPlay are the same event, the first listing already shows the play's
    // changes. A set FirstInPlay implies a set First, so the dereference holds.
    if (comparison.FirstInPlay && comparison.FirstInPlay->Event != comparison.First->Event) {
        out += "the play itself first differs at " + Where(*comparison.FirstInPlay) + "\n";
        AppendFields(out, comparison.FirstInPlay->Fields);
    } else if (comparison.First && !comparison.FirstInPlay) {
        out += "the play itself agrees: only tiles and pictures differ\n";
    }
    if (comparison.OldEvents != comparison.NewEvents) {
        out += "the run has " + std::to_string(comparison.NewEvents) + " events, " + old + " " +
               std::to_string(comparison.OldEvents) + "\n";
    }
    return out;
}

}  // namespace ulvaren::replay
