// SPDX-License-Identifier: MIT
// What the text sources of the data tools share: their lines, their words with
// ';' comments, and faults that name the file, the line and the character.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ulvaren::tools {

// Calls onLine with each line of text and its number, counting from 1. A '\r'
// before the '\n' is dropped, so sources saved with CRLF read the same; the
// empty rest after a final '\n' is not a line. A line is a view into text.
void ForEachLine(std::string_view text, const std::function<void(std::string_view line, int number)>& onLine);

// The blank-separated words of line, up to a word that starts with ';' (a
// comment to the end of the line), as views into line. words is emptied
// first: a reader that keeps one for all its lines allocates nothing a line.
// No more than most words are taken: a reader with a limit need not hold a
// line of millions.
void SplitWords(std::string_view line, std::vector<std::string_view>& words,
                std::size_t most = std::numeric_limits<std::size_t>::max());
// The same words as strings of their own.
std::vector<std::string> SplitWords(std::string_view line);
// Whether keyword (no blanks, no ';') is the one word of line, as SplitWords
// would find, looking no further than the keyword: a long row is not read
// to the end to learn that it is none.
bool IsKeywordLine(std::string_view line, std::string_view keyword);

// Reads a text source line by line, knowing which line it is at, so that a
// fault is reported as "FILE:LINE: what is wrong".
class SourceReader {
public:
    explicit SourceReader(std::string fileName) : FFileName(std::move(fileName)) {}

    // ForEachLine, keeping the number of the line being read for Fail.
    void ReadLines(std::string_view text, const std::function<void(std::string_view line)>& onLine);

    [[nodiscard]] int LineNumber() const { return FLine; }

    // Raise ToolError for the line being read, or for the given line.
    [[noreturn]] void Fail(const std::string& what) const { FailAt(FLine, what); }
    [[noreturn]] void FailAt(int line, const std::string& what) const;

private:
    std::string FFileName;
    int FLine = 0;
};

// Text between double quotes, for a message.
std::string Quoted(std::string_view text);

// A character for a message: 'c' when printable ASCII, "a space" or "a tab"
// for the blanks nobody sees, else "byte 0xNN".
std::string DescribeCharacter(char c);

// A line inside a block of rows whose first character other than a blank is
// ';': a comment. Rows hold no blanks and no ';', so nothing else reads so.
bool IsCommentLine(std::string_view line);

// The blanks in a row that a reader cannot see, for a message about its
// length: "it ends in a space", "it starts with a tab", "it has a space at
// column 5"; empty when the row has none.
std::string DescribeBlanks(std::string_view row);

}  // namespace ulvaren::tools
