#pragma once
// The music loops, rendered as periodic stereo buffers (before mastering).
#include "Dsp.h"

namespace synth {
Buffer TitleMusic();
Buffer GameMusic();
Buffer EndMusic();
}  // namespace synth
