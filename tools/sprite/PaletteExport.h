// SPDX-License-Identifier: MIT
// The game's palette for a paint program: a GIMP palette file, and a swatch
// picture with each colour's index written on it.
#pragma once

#include "ImageFile.h"

#include <string>

namespace ulvaren::tools {

// The 256 colours as a GIMP palette (.gpl), 16 columns, each named by its
// index; index 0 is marked transparent.
std::string GimpPalette();

// A 16 by 16 grid of swatches, index 0 at the top left and rows of 16, each
// with its index in digits that stand out against it. Index 0 is drawn
// transparent.
TRgbImage PaletteSwatch();

// Where a swatch's cell lies in the picture, for whoever reads it back.
constexpr int SwatchCellWidth = 28;
constexpr int SwatchCellHeight = 16;

}  // namespace ulvaren::tools
