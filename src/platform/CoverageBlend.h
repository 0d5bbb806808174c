// SPDX-License-Identifier: MIT
// Text reaches a bitmap as a coverage mask, one byte a pixel: every text
// renderer blends it the same way, so both backends draw the same pixels.
#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace ulvaren {

class TBitmap;

// Blends color over target through the width x height mask at x, y; the part
// outside the bitmap is left out.
void BlendCoverage(TBitmap& target, int x, int y, TColor color, const uint8_t* coverage, int width, int height);

}  // namespace ulvaren
