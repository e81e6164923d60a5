#include "app/SettingsPath.h"
