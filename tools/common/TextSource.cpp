// SPDX-License-Identifier: MIT
// Line and word splitting for the text sources of the data tools.
#include "TextSource.h"

#include "ToolMain.h"


namespace ulvaren::tools {

void ForEachLine(std::string_view text, const std::function<void(std::string_view line, int number)>& onLine)
{
    int number = 0;
    std::size_t start = 0;
    // Using <= also visits the text after the last newline, and an empty text; the loop ends only
    // at the break.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // This drops the '\r' of CRLF line ends, so Windows files split the same way.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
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

void SourceReader::ReadLines(std::string_view text, const std::function<void(std::string_view line)>& onLine)
{
    ForEachLine(text, [&](std::string_view line, int number) {
        // FLine is set before onLine runs, so it holds the number of the line being handled;
        // afterwards it keeps the last one.
        FLine = number;
        onLine(line);
    });
}

void SourceReader::FailAt(int line, const std::string& what) const
{
    // The message reads like "name:12: what".
    throw ToolError(FFileName + ":" + std::to_string(line) + ": " + what);
}

namespace {

// The blanks of the "C" locale, which split the words of a source: the space
// and '\t' to '\r', in two comparisons.
bool IsBlank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // The unsigned subtraction wraps for characters below '\t', so only 9 to 13 land in 0 to 4;
    // 'A' (65) gives 56 and NUL wraps to 247.
    return u == ' ' || static_cast<unsigned char>(u - '\t') <= '\r' - '\t';
}

}  // namespace

void SplitWords(std::string_view line, std::vector<std::string_view>& words, std::size_t most)
{
    // The vector is cleared first, so when it is reused it holds only this line's words.
    words.clear();
    std::size_t at = 0;
    while (words.size() < most) {
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
        // A ';' that starts a word begins a comment; one inside a word stays in it, so "a;b" is a
        // single word.
        if (at == line.size() || line[at] == ';') {
            return;
        }
        const std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) {
            ++at;
        }
        // The words are views into line and are valid only while its text lives.
        words.push_back(line.substr(start, at - start));
    }
}

bool IsKeywordLine(std::string_view line, std::string_view keyword)
{
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // substr stops at the end of the line, so a line shorter than the keyword simply compares
    // unequal.
    if (line.substr(at, keyword.size()) != keyword) {
        return false;
    }
    at += keyword.size();
    // For the keyword "END", this rejects "ENDX".
    if (at < line.size() && !IsBlank(line[at])) {
        return false;  // a longer word
    }
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // Only blanks or a comment may follow the keyword.
    return at == line.size() || line[at] == ';';
}

std::vector<std::string> SplitWords(std::string_view line)
{
    std::vector<std::string_view> views;
    SplitWords(line, views);
    // The views are copied into owned strings, so the result outlives line.
    return {views.begin(), views.end()};
}

std::string Quoted(std::string_view text)
{
    // Appended, not joined with +: GCC 12's -O3 takes that join for an
    // overlapping copy.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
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
    // Other bytes are shown in hex, e.g. '\r' gives "byte 0x0D".
    return std::string("byte 0x") + Hex[u >> 4] + Hex[u & 0xF];
}

bool IsCommentLine(std::string_view line)
{
    // Only the space and tab count here, not the wider set that IsBlank takes.
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == ';';
}

std::string DescribeBlanks(std::string_view row)
{
    const std::size_t blank = row.find_first_of(" \t");
    if (blank == std::string::npos) {
        return "";
    }
    const std::string what = DescribeCharacter(row[blank]);
    // A row of blanks alone also ends here, because its first blank is at 0.
    if (blank == 0) {
        return "it starts with " + what;
    }
    const std::size_t lastVisible = row.find_last_not_of(" \t");
    if (lastVisible != std::string::npos && blank > lastVisible) {
        const std::size_t trailing = row.size() - lastVisible - 1;
        // "ab  " has its last visible character at 1, so trailing is 2 and the result is "it ends
        // in 2 blanks".
        return trailing == 1 ? "it ends in " + what : "it ends in " + std::to_string(trailing) + " blanks";
    }
    // Column numbers start at 1, so "a b" gives column 2.
    return "it has " + what + " at column " + std::to_string(blank + 1);
}

}  // namespace ulvaren::tools
