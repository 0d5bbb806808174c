// SPDX-License-Identifier: MIT
// The tick timer's settings; the backend's event loop reads them.
#include "platform/Timer.h"

#include "platform/Form.h"

namespace ulvaren {

TTimer::TTimer(TForm& owner)
{
    owner.AddTimer(*this);
}

void TTimer::SetInterval(uint32_t milliseconds)
{
    if (milliseconds != FInterval) {
        FInterval = milliseconds;
        ++FGeneration;
    }
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled != FEnabled) {
        FEnabled = enabled;
        ++FGeneration;
    }
}

}  // namespace ulvaren
