// SPDX-License-Identifier: MIT
// Stop signals held pending and looked for, instead of a handler: nothing
// runs at an arbitrary moment, and no state is shared with a handler.
#include "platform/sdl/StopSignals.h"

#include <pthread.h>

namespace ulvaren {

StopSignals::StopSignals()
{
    sigemptyset(&FSignals);
    sigaddset(&FSignals, SIGTERM);
    sigaddset(&FSignals, SIGINT);
    sigaddset(&FSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &FSignals, &FBefore);
}

StopSignals::~StopSignals()
{
    // A signal that came after the last look still ends the program.
    pthread_sigmask(SIG_SETMASK, &FBefore, nullptr);
}

bool StopSignals::Requested() const
{
    const timespec now{};
    return sigtimedwait(&FSignals, nullptr, &now) > 0;
}

}  // namespace ulvaren
