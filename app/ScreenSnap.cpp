#include "app/ScreenSnap.h"
