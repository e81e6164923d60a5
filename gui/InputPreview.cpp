#include "gui/InputPreview.h"

#include "gui/WheelTurn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace vellumo {

InputPreview::InputPreview(QWidget* window) : QObject(window), window_(window) {}

void InputPreview::attach() {
    QWindow* handle = window_->windowHandle();
    if (handle == watched_) {
        return;
    }
    if (watched_) {
        watched_->removeEventFilter(this);
    }
    watched_ = handle;
    if (watched_) {
        watched_->installEventFilter(this);
    }
}

bool InputPreview::keysAreTheWindows() const {
    if (!window_->isActiveWindow() || QApplication::activePopupWidget() ||
        QWidget::keyboardGrabber()) {
        return false;
    }
    // While the menu bar is walked by keyboard it has the focus and an entry highlighted; the
    // arrows and Esc are its own until it lets go of the entry.
    const auto* bar = qobject_cast<QMenuBar*>(window_->focusWidget());
    return !bar || !bar->activeAction();
}

bool InputPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (keysAreTheWindows()) {
            emit keyPressed(static_cast<QKeyEvent*>(event)->key());
        }
        break;
    case QEvent::Wheel:
        // An open popup takes the wheel over the window as well.
        if (!QApplication::activePopupWidget()) {
            emit wheelTurned(wheelTurnAsMade(*static_cast<QWheelEvent*>(event)).angle.y());
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace vellumo
