#pragma once

#include <QIcon>
#include <QString>

namespace vellumo {

// A menu entry's picture, with the color of its bottom-left pixel made transparent as menu
// bitmaps have it. A picture that is missing gives a null icon, so the entry shows none.
QIcon menuIcon(const QString& path);

} // namespace vellumo
