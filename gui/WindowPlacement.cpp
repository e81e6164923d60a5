#include "gui/WindowPlacement.h"

#include "core/window/ScreenSnap.h"
#include "gui/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vellumo {

namespace {

// Stored positions and sizes may be any 32-bit value. Positions stay far outside every screen
// if they were, without overflowing the window system's arithmetic; a window is never made
// larger than all screens together.
constexpr int kFarthestPosition = 1'000'000;

int clampedPosition(int value) {
    return std::clamp(value, -kFarthestPosition, kFarthestPosition);
}

QSize largestOuterSize() {
    QSize largest(1, 1);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        largest = largest.expandedTo(screen->virtualGeometry().size());
    }
    return largest;
}

} // namespace

bool WindowPlacement::positionsAvailable() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowPlacement::restore(QPoint storedPosition, QSize storedSize) {
    storedPosition_ = storedPosition;

    const auto outer = [this] { return window_.frameGeometry(); };
    QRect r = outer();
    r.moveTop(clampedPosition(storedPosition.y()));
    setOuterGeometry(r);
    r = outer();
    r.moveLeft(clampedPosition(storedPosition.x()));
    setOuterGeometry(r);
    const QSize largest = largestOuterSize();
    r = outer();
    r.setHeight(std::clamp(storedSize.height(), 1, largest.height()));
    setOuterGeometry(r);
    r = outer();
    r.setWidth(std::clamp(storedSize.width(), 1, largest.width()));
    setOuterGeometry(r);
    if (frameMarginsNow().isNull()) {
        pendingOuterSize_ = window_.frameGeometry().size();
    }
}

QMargins WindowPlacement::frameMarginsNow() const {
    const QRect frame = window_.frameGeometry();
    const QRect client = window_.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QRect WindowPlacement::outerBoundsToStore() const {
    QRect outer;
    if (window_.windowState() & Qt::WindowMinimized) {
        // Minimised, the window keeps the bounds it had before.
        QRect normal = window_.normalGeometry();
        if (normal.isEmpty()) {
            normal = window_.geometry();
        }
        outer = normal.marginsAdded(knownFrameMargins_);
    } else {
        outer = window_.frameGeometry();
    }
    if (!positionsAvailable()) {
        outer.moveTo(storedPosition_);
    }
    return outer;
}

void WindowPlacement::setOuterGeometry(QRect proposed) {
    const QRect current = window_.frameGeometry();
    const QMargins margins = frameMarginsNow();
    QRect target = proposed;
    if (positionsAvailable()) {
        const ScreenRect snapped = snapWindow(toScreenRect(proposed), current.width(),
                                              current.height(), workAreaFor(proposed));
        target.moveTo(snapped.left, snapped.top);
    }
    placing_ = true;
    if (positionsAvailable()) {
        window_.move(target.topLeft());
    }
    window_.resize(std::max(1, target.width() - margins.left() - margins.right()),
                   std::max(1, target.height() - margins.top() - margins.bottom()));
    placing_ = false;
}

void WindowPlacement::snapAfterUserChange(int previousWidth, int previousHeight) {
    if (placing_ || !window_.isVisible() || window_.windowState() != Qt::WindowNoState ||
        !positionsAvailable()) {
        return;
    }
    const QRect frame = window_.frameGeometry();
    const ScreenRect snapped =
        snapWindow(toScreenRect(frame), previousWidth, previousHeight, workAreaFor(frame));
    const QPoint target(snapped.left, snapped.top);
    if (target == frame.topLeft()) {
        lastSnapTarget_.reset();
        return;
    }
    // The window manager may refuse the move; asking again would only repeat the refusal.
    if (lastSnapTarget_ == target) {
        return;
    }
    lastSnapTarget_ = target;
    placing_ = true;
    window_.move(target);
    placing_ = false;
}

void WindowPlacement::applyPendingOuterSize() {
    const QMargins margins = frameMarginsNow();
    if (window_.windowState() == Qt::WindowNoState && !margins.isNull()) {
        knownFrameMargins_ = margins;
    }
    if (!pendingOuterSize_ || margins.isNull() || window_.windowState() != Qt::WindowNoState) {
        return;
    }
    const QSize outer = *pendingOuterSize_;
    pendingOuterSize_.reset();
    placing_ = true;
    window_.resize(std::max(1, outer.width() - margins.left() - margins.right()),
                   std::max(1, outer.height() - margins.top() - margins.bottom()));
    placing_ = false;
}

void WindowPlacement::placeOnMonitor(QWidget& dialog) const {
    const QScreen* monitor = window_.screen();
    if (!monitor || !positionsAvailable()) {
        return;
    }
    // Framed, from an earlier showing, the dialog's outer size is known; before that it has
    // no frame to add.
    const QSize outer = dialog.frameGeometry().size();
    const QRect area = monitor->geometry();
    dialog.move(area.left() + (area.width() - outer.width()) / 2,
                area.top() + (area.height() - outer.height()) / 3);
}

void WindowPlacement::moved() {
    applyPendingOuterSize();
    const QSize outer = window_.frameGeometry().size();
    snapAfterUserChange(outer.width(), outer.height());
}

void WindowPlacement::resized(QSize previousClientSize) {
    applyPendingOuterSize();
    const QMargins margins = frameMarginsNow();
    const QSize previous = previousClientSize.isValid() ? previousClientSize.grownBy(margins)
                                                        : window_.frameGeometry().size();
    snapAfterUserChange(previous.width(), previous.height());
}

void WindowPlacement::shown() {
    applyPendingOuterSize();
}

} // namespace vellumo
