#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vellumo::bench {

// Notes that a widget has been painted, so that a figure can include the first paint.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return false;
    }
};

// Processes events until the widget has painted; the paint is over when processEvents returns.
inline void waitForPaint(PaintProbe& probe) {
    while (!probe.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

} // namespace vellumo::bench
