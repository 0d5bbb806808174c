// SPDX-License-Identifier: MIT
// The synthesizer: a sound source to samples. The same source gives the same
// samples on every machine, noise included.
#pragma once

#include "SoundSource.h"
#include "platform/Audio.h"

namespace ulvaren::tools {

constexpr int SynthRate = SoundRate;

TAudioClip Synthesize(const TSoundSource& source);

}  // namespace ulvaren::tools
