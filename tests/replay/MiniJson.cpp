// SPDX-License-Identifier: MIT
// The strict little JSON reader.
#include "MiniJson.h"

#include <cctype>
#include <charconv>

namespace ulvaren::test {

namespace {

// Recursive descent over a string_view it does not own, so the text must outlive the reader. FPos
// is its only state: every helper reads from it and moves it forward, and every fault throws
// std::runtime_error at once.
class Reader {
public:
    explicit Reader(std::string_view text) : FText(text) {}

    // Exactly one value, then only whitespace: "1 2" parses 1 and then fails with "text after the
    // value".
    Json Document()
    {
        Json value = Value();
        SkipSpace();
        if (FPos != FText.size()) {
            Fail("text after the value");
        }
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        // The position is the byte offset, counted from 0, where the fault was noticed.
        throw std::runtime_error("JSON: " + what + " at " + std::to_string(FPos));
    }

    void SkipSpace()
    {
        // Only JSON's four whitespace characters count; vertical tab and form feed are not
        // skipped.
        while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\n' ||
                                       FText[FPos] == '\r')) {
            ++FPos;
        }
    }

    // Take skips whitespace first, so it can be called straight after a value.
    bool Take(char c)
    {
        SkipSpace();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }

    void Expect(char c)
    {
        if (!Take(c)) {
            Fail(std::string("expected ") + c);
        }
    }

    // Word neither skips whitespace nor checks what follows, so "nullx" matches null and the
    // leftover "x" fails later, as text after the value or a missing separator.
    bool Word(std::string_view word)
    {
        if (FText.substr(FPos, word.size()) == word) {
            FPos += word.size();
            return true;
        }
        return false;
    }

    Json Value()
    {
        SkipSpace();
        if (FPos >= FText.size()) {
            Fail("value missing");
        }
        Json value;
        const char c = FText[FPos];
        // "{}" is taken by Take('}'). After each comma a key is required, so a trailing comma
        // fails in String with "expected a string". Duplicate keys are all kept in order, and
        // operator[] finds the first.
        if (c == '{') {
            value.Type = Json::Kind::Object;
            ++FPos;
            if (!Take('}')) {
                do {
                    SkipSpace();
                    std::string key = String();
                    Expect(':');
                    value.Members.emplace_back(std::move(key), Value());
                } while (Take(','));
                Expect('}');
            }
        } else if (c == '[') {
            value.Type = Json::Kind::Array;
            ++FPos;
            // "[1,]" fails because Value finds ']' and treats it as a number, which Number refuses
            // as "bad number".
            if (!Take(']')) {
                do {
                    value.Items.push_back(Value());
                } while (Take(','));
                Expect(']');
            }
        } else if (c == '"') {
            value.Type = Json::Kind::String;
            value.Text = String();
        } else if (Word("null")) {
            value.Type = Json::Kind::Null;
        } else if (Word("true")) {
            value.Type = Json::Kind::Bool;
            value.Bool = true;
        } else if (Word("false")) {
            value.Type = Json::Kind::Bool;
        } else {
            // Anything not otherwise recognised goes to Number, which fails on letters or stray
            // punctuation.
            value.Type = Json::Kind::Number;
            Number(value);
        }
        return value;
    }

    void Number(Json& value)
    {
        // Scans the widest run of number characters, then needs from_chars to use all of it, which
        // refuses runs such as "1e", "1+2" or "--1". Text keeps the number as written.
        const std::size_t start = FPos;
        if (FPos < FText.size() && FText[FPos] == '-') {
            ++FPos;
        }
        const std::size_t digits = FPos;
        while (FPos < FText.size() && (std::isdigit(static_cast<unsigned char>(FText[FPos])) ||
                                       FText[FPos] == '.' || FText[FPos] == 'e' || FText[FPos] == 'E' ||
                                       FText[FPos] == '+' || FText[FPos] == '-')) {
            ++FPos;
        }
        // An empty run (a lone "-", or a leading '+') and a leading zero followed by a digit
        // ("01") fail, while "0" and "0.5" pass.
        if (FPos == digits || (FText[digits] == '0' && FPos > digits + 1 && std::isdigit(FText[digits + 1]))) {
            Fail("bad number");
        }
        value.Text = std::string(FText.substr(start, FPos - start));
        const auto [end, error] = std::from_chars(FText.data() + start, FText.data() + FPos, value.Number);
        if (error != std::errc() || end != FText.data() + FPos) {
            Fail("bad number");
        }
    }

    std::string String()
    {
        if (FPos >= FText.size() || FText[FPos] != '"') {
            Fail("expected a string");
        }
        ++FPos;
        std::string out;
        while (true) {
            if (FPos >= FText.size()) {
                Fail("unterminated string");
            }
            // Bytes of 0x80 and above are copied unchanged, so UTF-8 in the text passes through as
            // it is.
            const auto c = static_cast<unsigned char>(FText[FPos++]);
            if (c == '"') {
                return out;
            }
            if (c < 0x20) {
                Fail("raw control character in a string");
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (FPos >= FText.size()) {
                Fail("unterminated escape");
            }
            const char e = FText[FPos++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': out += Unicode(); break;
            // Any other escaped character, such as "\x", is refused.
            default: Fail("bad escape");
            }
        }
    }

    // \uXXXX as UTF-8 (the trace writes no surrogate pairs).
    std::string Unicode()
    {
        if (FPos + 4 > FText.size()) {
            Fail("short \\u escape");
        }
        unsigned code = 0;
        const auto [end, error] = std::from_chars(FText.data() + FPos, FText.data() + FPos + 4, code, 16);
        if (error != std::errc() || end != FText.data() + FPos + 4) {
            Fail("bad \\u escape");
        }
        FPos += 4;
        std::string out;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return out;
    }

    std::string_view FText;
    std::size_t FPos = 0;
};

}  // namespace

Json::Json() = default;

// The result holds its own strings, so nothing in it points into text once this returns.
Json ParseJson(std::string_view text)
{
    return Reader(text).Document();
}

}  // namespace ulvaren::test
