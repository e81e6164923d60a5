#include "app/WheelAccumulator.h"
