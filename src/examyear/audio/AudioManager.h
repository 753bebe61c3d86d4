#pragma once
// AudioManager: a second audio service with no state or operations of its
// own; all sound goes through UIAudioManager. Kept so the service set is
// complete.
#include "examyear/core/Manager.h"

class AudioManager : public Manager<AudioManager> {};
