#include "examyear/data/GamePath.h"
