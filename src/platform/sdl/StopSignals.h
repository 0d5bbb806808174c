// SPDX-License-Identifier: MIT
// The signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP), taken as
// a request to close the window: the event loop looks for them between its
// events, so the game ends as when the window is closed, and a recording
// gets its last line, however busy the game is.
#pragma once

#include <csignal>

namespace ulvaren {

class StopSignals {
public:
    // Holds the signals back from this thread and every thread started after
    // it; call before any library starts a thread.
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // True once one of the signals has come; takes it.
    [[nodiscard]] bool Requested() const;

private:
    sigset_t FSignals{};
    sigset_t FBefore{};
};

}  // namespace ulvaren
