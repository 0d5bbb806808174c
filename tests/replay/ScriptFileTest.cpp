// SPDX-License-Identifier: MIT
// A script played as a stream: the commands, line numbers, refusals and
// cut-off last lines that reading it whole gives, from a file, a pipe and a
// stream kept aside; and a file changed between its check and its play.
#include "GameHarness.h"
#include "Script.h"
#include "ScriptSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ulvaren::replay {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

struct Played {
    std::vector<std::string> Commands;  // "line: kind count key alt file"
    std::string Warning;
    std::string Refusal;
};

std::string Describe(const TCommand& c)
{
    return std::to_string(c.Line) + ": " + std::to_string(static_cast<int>(c.Kind)) + " " + std::to_string(c.Count) +
           " " + std::to_string(c.Key) + " " + (c.Alt ? "alt " : "") + c.File;
}

Played ReadWhole(const std::string& text)
{
    Played played;
    std::istringstream in(text);
    try {
        for (const TCommand& c : ParseScript(in, &played.Warning)) {
            played.Commands.push_back(Describe(c));
        }
    } catch (const EScriptError& error) {
        played = Played{{}, {}, error.what()};
    }
    return played;
}

Played ReadStream(TScriptFile& script)
{
    Played played;
    try {
        played.Warning = script.Check();
    } catch (const EScriptError& error) {
        return Played{{}, {}, error.what()};
    }
    for (TCommand c; script.Next(c);) {
        played.Commands.push_back(Describe(c));
    }
    return played;
}

bool operator==(const Played& a, const Played& b)
{
    return a.Commands == b.Commands && a.Warning == b.Warning && a.Refusal == b.Refusal;
}

std::ostream& operator<<(std::ostream& out, const Played& p)
{
    out << p.Commands.size() << " commands";
    if (!p.Commands.empty()) {
        out << " (last " << p.Commands.back() << ")";
    }
    return out << ", warning \"" << p.Warning << "\", refusal \"" << p.Refusal << "\"";
}

// Text that fills the stream's read buffers up to just before `at`, so that
// the line after it is split between two reads.
std::string PaddingTo(std::size_t at)
{
    std::string padding;
    while (padding.size() + 1000 < at) {
        padding.append("#").append(998, '-').append("\n");
    }
    padding.append("#").append(at - padding.size() - 2, '-').append("\n");
    return padding;
}

TEST(ScriptFile, PlaysWhatReadingItWholeGives)
{
    const std::string split = PaddingTo(64 * 1024 - 4);
    const std::string texts[] = {
        "tick 3\r\ndown Enter alt\npaint 2\nup Enter\nshot a b.png\nclose\n",
        split + "down Right\ntick 40\n" + split + "up Right\n",
        split + "dump frame.ppm\n",
        split + "tick 3\ndown Ent",          // cut off, and split
        std::string("tick 3\n").append(split).append("tock\ntick\n"),  // refused after the split
        split + split + split + "tick 1",    // a whole last line without its end
        "",
    };
    TempDir dir;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(text.size() > 40 ? text.size() - 40 : 0));
        const Played whole = ReadWhole(text);
        const auto file = TScriptFile::Open(dir.Write("s.rep", text).string());
        ASSERT_TRUE(file);
        EXPECT_EQ(ReadStream(*file), whole) << "from a file";
        std::istringstream in(text);
        const auto copy = TScriptFile::Copy(in);
        ASSERT_TRUE(copy);
        EXPECT_EQ(ReadStream(*copy), whole) << "from a stream";
    }
    EXPECT_FALSE(TScriptFile::Open((dir.Path() / "missing.rep").string()));
}

// A recording still being made grows after it was checked; what it plays is
// what was checked. One rewritten since ends where it no longer reads so.
TEST(ScriptFile, AFileChangedAfterItsCheckPlaysNoMoreThanWasChecked)
{
    TempDir dir;
    const fs::path path = dir.Write("s.rep", "tick 1\ndown Enter\npa");
    const auto growing = TScriptFile::Open(path.string());
    ASSERT_TRUE(growing);
    EXPECT_NE(growing->Check(), "");
    std::ofstream(path, std::ios::app) << "int\ntick 5\n";
    int count = 0;
    for (TCommand c; growing->Next(c);) {
        ++count;
    }
    EXPECT_EQ(count, 2);

    dir.Write("t.rep", "tick 1\ntick 2\ntick 3\n");
    const auto changed = TScriptFile::Open((dir.Path() / "t.rep").string());
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->Check(), "");
    dir.Write("t.rep", "tick 1\ntock\ntick 3\n");
    TCommand c;
    EXPECT_TRUE(changed->Next(c));
    EXPECT_FALSE(changed->Next(c));
}

#ifndef _WIN32
// A pipe (a shell's <(...)) cannot be read twice: it is kept aside.
TEST(ScriptFile, APipeIsReadOnce)
{
    TempDir dir;
    const fs::path fifo = dir.Path() / "pipe.rep";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string text = PaddingTo(100'000) + "tick 2\ndown Z\n";
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    const auto script = TScriptFile::Open(fifo.string());
    ASSERT_TRUE(script);
    const Played played = ReadStream(*script);
    writer.join();
    EXPECT_EQ(played, ReadWhole(text));
    EXPECT_EQ(played.Commands.size(), 2U);
}
#endif

}  // namespace
}  // namespace ulvaren::replay
