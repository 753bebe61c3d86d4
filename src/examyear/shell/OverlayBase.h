#pragma once
// OverlayBase: an element of the overlay layer (the loading indicator,
// header overlays). Opened and closed through OverlayDirector.
#include "examyear/shell/GameBase.h"

class OverlayBase : public GameBase {};
