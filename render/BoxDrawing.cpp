#include "render/BoxDrawing.h"

#include <QPainter>

namespace vellumo {

bool isDrawnAsShape(char32_t) { return false; }

void drawShape(QPainter&, char32_t, const QRect&, const QColor&, const QColor&) {}

} // namespace vellumo
