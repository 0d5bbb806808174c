// SPDX-License-Identifier: MIT
// What the text sources of the data tools share: their lines, their words with
// ';' comments, and faults that name the file, the line and the character.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ulvaren::tools {

// Calls onLine with each line of text and its number, counting from 1. A '\r'
// before the '\n' is dropped, so sources saved with CRLF read the same; the
// empty rest after a final '\n' is not a line.
void ForEachLine(const std::string& text, const std::function<void(const std::string& line, int number)>& onLine);

// The blank-separated words of line, up to a word that starts with ';' (a
// comment to the end of the line).
std::vector<std::string> SplitWords(const std::string& line);

// Reads a text source line by line, knowing which line it is at, so that a
// fault is reported as "FILE:LINE: what is wrong".
class SourceReader {
public:
    explicit SourceReader(std::string fileName) : FFileName(std::move(fileName)) {}

    // ForEachLine, keeping the number of the line being read for Fail.
    void ReadLines(const std::string& text, const std::function<void(const std::string& line)>& onLine);

    [[nodiscard]] int LineNumber() const { return FLine; }

    // Raise ToolError for the line being read, or for the given line.
    [[noreturn]] void Fail(const std::string& what) const { FailAt(FLine, what); }
    [[noreturn]] void FailAt(int line, const std::string& what) const;

private:
    std::string FFileName;
    int FLine = 0;
};

// A character for a message: 'c' when printable ASCII, "a space" or "a tab"
// for the blanks nobody sees, else "byte 0xNN".
std::string DescribeCharacter(char c);

// A line inside a block of rows whose first character other than a blank is
// ';': a comment. Rows hold no blanks and no ';', so nothing else reads so.
bool IsCommentLine(const std::string& line);

// The blanks in a row that a reader cannot see, for a message about its
// length: "it ends in a space", "it starts with a tab", "it has a space at
// column 5"; empty when the row has none.
std::string DescribeBlanks(const std::string& row);

}  // namespace ulvaren::tools
