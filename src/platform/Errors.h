// SPDX-License-Identifier: MIT
// The error types a handler can raise. Nothing in the game catches them: the
// application's default handler shows the message and the event loop goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace ulvaren {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bound or overflow violation of guarded arithmetic or array indexing.
class ERangeError : public Exception {
public:
    ERangeError() : Exception("Range check error") {}
    // The same error, told with what it happened to: "<context>: Range check error".
    explicit ERangeError(const std::string& context) : Exception(context + ": Range check error") {}
};

// An all-or-nothing read that found fewer bytes than it needed.
class EReadError : public Exception {
public:
    EReadError() : Exception("Stream read error") {}
    explicit EReadError(const std::string& context) : Exception(context + ": Stream read error") {}
};

// A file that exists but could not be opened.
class EFOpenError : public Exception {
public:
    EFOpenError(const std::string& fileName, const std::string& reason)
        : Exception("Cannot open file \"" + fileName + "\". " + reason)
    {
    }
};

}  // namespace ulvaren
