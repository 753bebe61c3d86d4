#include "examyear/app/GamePath.h"
