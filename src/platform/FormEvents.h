// SPDX-License-Identifier: MIT
// Events delivered to the main form one at a time by a driver that has no
// event loop of its own (a test, the replay runner, a frontend that calls
// the game once a frame). Each returns false when the event was not
// delivered: the application has ended, or (for a tick) no timer runs.
#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace ulvaren {

class TApplication;

// One tick of every running timer, in the form's order.
bool DeliverTick(TApplication& application);
bool DeliverPaint(TApplication& application);
bool DeliverKeyDown(TApplication& application, uint16_t key, TShiftState shift);
bool DeliverKeyUp(TApplication& application, uint16_t key);

}  // namespace ulvaren
