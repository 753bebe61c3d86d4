#pragma once
// The short sound effects, rendered as plain (non-wrapping) buffers.
#include "Dsp.h"

namespace synth {
Buffer ClickEffect();
Buffer OpenWindowEffect();
Buffer CloseWindowEffect();
Buffer DealCardEffect();
Buffer FlipCardEffect();
Buffer GetCardEffect();
Buffer GetResEffect();
Buffer ChangeScoreEffect();
Buffer RouletteEffect();
Buffer EndEffect();
Buffer ClockEffect();
Buffer CompleteEffect();
Buffer VictoryEffect();
}  // namespace synth
