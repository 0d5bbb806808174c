// SPDX-License-Identifier: MIT
// Line and word splitting for the text sources of the data tools.
#include "TextSource.h"

#include "ToolMain.h"

#include <sstream>

namespace ulvaren::tools {

void ForEachLine(const std::string& text, const std::function<void(const std::string& line, int number)>& onLine)
{
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ++number;
        if (!(last && line.empty())) {
            onLine(line, number);
        }
        if (last) {
            break;
        }
        start = end + 1;
    }
}

void SourceReader::ReadLines(const std::string& text, const std::function<void(const std::string& line)>& onLine)
{
    ForEachLine(text, [&](const std::string& line, int number) {
        FLine = number;
        onLine(line);
    });
}

void SourceReader::FailAt(int line, const std::string& what) const
{
    throw ToolError(FFileName + ":" + std::to_string(line) + ": " + what);
}

std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        if (word[0] == ';') {
            break;
        }
        words.push_back(word);
    }
    return words;
}

std::string DescribeCharacter(char c)
{
    if (c == ' ') {
        return "a space";
    }
    if (c == '\t') {
        return "a tab";
    }
    const auto u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7F) {
        return std::string("'") + c + "'";
    }
    static constexpr char Hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + Hex[u >> 4] + Hex[u & 0xF];
}

bool IsCommentLine(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == ';';
}

std::string DescribeBlanks(const std::string& row)
{
    const std::size_t blank = row.find_first_of(" \t");
    if (blank == std::string::npos) {
        return "";
    }
    const std::string what = DescribeCharacter(row[blank]);
    if (blank == 0) {
        return "it starts with " + what;
    }
    const std::size_t lastVisible = row.find_last_not_of(" \t");
    if (lastVisible != std::string::npos && blank > lastVisible) {
        const std::size_t trailing = row.size() - lastVisible - 1;
        return trailing == 1 ? "it ends in " + what : "it ends in " + std::to_string(trailing) + " blanks";
    }
    return "it has " + what + " at column " + std::to_string(blank + 1);
}

}  // namespace ulvaren::tools
