#include "gui/WindowPlacement.h"

#include "core/window/ScreenSnap.h"
#include "gui/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vellumo {

namespace {

// Stored positions and sizes may be any 32-bit value. The window is put no farther out than
// this, so that the window system's arithmetic does not overflow; the position asked for is
// still the one stored back. A window is never made larger than all screens together.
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

bool onAnyScreen(const QRect& frame) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(frame); });
}

} // namespace

bool WindowPlacement::positionsAvailable() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowPlacement::restore(QPoint storedPosition, QSize storedSize) {
    ScreenRect r = toScreenRect(window_.frameGeometry());
    r = place({r.left, storedPosition.y(), r.width, r.height}, r);
    r = place({storedPosition.x(), r.top, r.width, r.height}, r);
    const QSize largest = largestOuterSize();
    r = place({r.left, r.top, r.width, std::clamp(storedSize.height(), 1, largest.height())}, r);
    r = place({r.left, r.top, std::clamp(storedSize.width(), 1, largest.width()), r.height}, r);
    givenPosition_ = QPoint(r.left, r.top);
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

OuterBounds WindowPlacement::outerBoundsToStore() const {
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
    return {givenPosition_.value_or(outer.topLeft()), outer.size()};
}

ScreenRect WindowPlacement::place(const ScreenRect& proposed, const ScreenRect& current) {
    const QMargins margins = frameMarginsNow();
    const QPoint reachable(clampedPosition(proposed.left), clampedPosition(proposed.top));
    ScreenRect target = proposed;
    if (positionsAvailable()) {
        target = snapWindow(proposed, current,
                            workAreaFor(QRect(reachable, QSize(proposed.width, proposed.height))));
    }
    placing_ = true;
    if (positionsAvailable()) {
        window_.move(clampedPosition(target.left), clampedPosition(target.top));
    }
    window_.resize(std::max(1, target.width - margins.left() - margins.right()),
                   std::max(1, target.height - margins.top() - margins.bottom()));
    placing_ = false;
    lastFrame_ = window_.frameGeometry();
    return target;
}

void WindowPlacement::followChange() {
    const QRect before = lastFrame_;
    const QRect frame = window_.frameGeometry();
    lastFrame_ = frame;
    if (placing_ || frame.topLeft() == before.topLeft()) {
        return;
    }
    // Moved, and not from here. The window system places a window as it maps it, before the
    // window is first active, and may move one that stands on no screen into its reach; nobody
    // else can take hold of either. Such moves keep the place given at start-up.
    if (positionsAvailable() && window_.isActiveWindow() && onAnyScreen(before)) {
        givenPosition_.reset();
    }
    snapAfterUserChange(before);
}

void WindowPlacement::snapAfterUserChange(const QRect& before) {
    if (!window_.isVisible() || window_.windowState() != Qt::WindowNoState ||
        !positionsAvailable()) {
        return;
    }
    const QRect frame = window_.frameGeometry();
    const ScreenRect snapped =
        snapWindow(toScreenRect(frame), toScreenRect(before), workAreaFor(frame));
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
    lastFrame_ = window_.frameGeometry();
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
    lastFrame_ = window_.frameGeometry();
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
    followChange();
}

void WindowPlacement::resized() {
    applyPendingOuterSize();
    followChange();
}

void WindowPlacement::shown() {
    applyPendingOuterSize();
}

} // namespace vellumo
