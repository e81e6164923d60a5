#pragma once

#include "core/settings/Settings.h"

#include <QColor>

namespace vellumo {

// A color of the settings file as it is drawn. A plain value is 0x00BBGGRR; one with the top
// bit set names a Windows system color by its low byte and takes the matching color of the
// application's palette, so a stored system color still follows the desktop's look.
QColor colorFromRef(ColorRef color);

// A drawn color as the settings file stores it: always a plain 0x00BBGGRR value.
ColorRef colorRefFrom(const QColor& color);

} // namespace vellumo
