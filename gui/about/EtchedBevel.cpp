#include "gui/about/EtchedBevel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace vellumo {

EtchedBevel::EtchedBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EtchedBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Two pixels high, centred on y = 1: the dark line at the very top, the light one under it.
    qDrawShadeLine(&painter, QPoint(0, 1), QPoint(width(), 1), palette(), true, 1, 0);
}

} // namespace vellumo
