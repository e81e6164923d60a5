#pragma once

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

namespace vellumo::art {

// The six 16 × 16 menu pictures, each with the file name (without folder) it is stored under.
// Their bottom-left pixel is always transparent, so a menu that keys out that pixel's color
// and one that uses the alpha channel show the same picture.
std::vector<std::pair<QString, QImage>> menuIcons();

} // namespace vellumo::art
