// SPDX-License-Identifier: MIT
// Where the presented picture goes in a window the player resized.
#pragma once

#include "platform/Types.h"

namespace ulvaren {

// Where a picture of pictureW by pictureH (scale times the frame buffer) goes
// in a window of windowW by windowH: by the rules of full screen, whole
// multiples of the frame buffer when integerScale and one fits, else the
// largest size of the same shape; centred, black around.
TRect FitPicture(int windowW, int windowH, int pictureW, int pictureH, int scale, bool integerScale);

}  // namespace ulvaren
