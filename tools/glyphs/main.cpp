// SPDX-License-Identifier: MIT
// ulvaren-glyphs: captures, with the desktop's outline-font renderer, the
// coverage of the strings listed in a file and writes it as C++ data, so that
// a build without a font engine draws those strings with the same pixels.
//
// Each line of the list is FONT|SIZE|bold or regular|TEXT; blank lines and
// lines starting with # are skipped.
#include "platform/FileReplace.h"
#include "platform/web/MaskText.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ulvaren::TMaskRequest;

std::vector<std::string> Split(const std::string& line, char separator, std::size_t parts)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() + 1 < parts) {
        const std::size_t at = line.find(separator, start);
        if (at == std::string::npos) {
            break;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::vector<TMaskRequest> ReadList(const std::string& name)
{
    std::ifstream in(name);
    if (!in) {
        throw std::runtime_error("cannot read " + name);
    }
    std::vector<TMaskRequest> requests;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string> fields = Split(line, '|', 4);
        int size = 0;
        const bool sized = fields.size() == 4 &&
                           std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), size).ec == std::errc();
        if (!sized || (fields[2] != "bold" && fields[2] != "regular")) {
            throw std::runtime_error(name + ":" + std::to_string(number) + ": want FONT|SIZE|bold or regular|TEXT");
        }
        TMaskRequest request;
        request.Font.Name = fields[0];
        request.Font.Size = size;
        request.Font.Bold = fields[2] == "bold";
        request.Text = fields[3];
        requests.push_back(std::move(request));
    }
    return requests;
}

// Every byte that is not a letter, digit or space as a three-digit octal
// escape, which no following character can extend.
std::string CppString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", u);
            out += escaped;
        }
    }
    return out + "\"";
}

std::string Source(const ulvaren::TMaskSet& set)
{
    std::ostringstream out;
    out << "// Made by ulvaren-glyphs at build time.\n"
        << "inline constexpr ulvaren::TTextMask GeneratedTextMasks[] = {\n";
    for (const ulvaren::TTextMask& e : set.Entries) {
        out << "    {" << CppString(e.Font) << ", " << e.Size << ", " << (e.Bold ? "true" : "false") << ", "
            << CppString(e.Text) << ", " << e.Width << ", " << e.Height << ", " << e.Offset << "},\n";
    }
    out << "};\ninline constexpr uint8_t GeneratedTextCoverage[] = {";
    for (std::size_t i = 0; i < set.Coverage.size(); ++i) {
        out << (i % 24 == 0 ? "\n    " : " ") << static_cast<int>(set.Coverage[i]) << ',';
    }
    out << "\n    0};\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: ulvaren-glyphs LIST OUTPUT\n";
        return 2;
    }
    try {
        const std::vector<TMaskRequest> requests = ReadList(argv[1]);
        const std::unique_ptr<ulvaren::ITextRenderer> text = ulvaren::CreateTextRenderer();
        const ulvaren::TMaskSet set = ulvaren::CaptureMasks(*text, requests);
        for (std::size_t i = 0; i < requests.size(); ++i) {
            if (text->TextWidth(requests[i].Font, requests[i].Text) <= 0) {
                throw std::runtime_error("no font draws \"" + requests[i].Text + "\" in " + requests[i].Font.Name);
            }
        }
        ulvaren::ReplaceFile(argv[2], Source(set));
    } catch (const std::exception& error) {
        std::cerr << "ulvaren-glyphs: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
