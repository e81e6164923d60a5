#pragma once

#include "core/window/ScreenSnap.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace vellumo {

// A window's outer top-left corner and outer size as they are stored. Kept apart rather than
// as a rectangle: a stored corner may lie anywhere a 32-bit value reaches, where a rectangle's
// far edge could not be reckoned.
struct OuterBounds {
    QPoint position;
    QSize size;
    friend bool operator==(const OuterBounds&, const OuterBounds&) = default;
};

// Where a top-level window stands, in outer (frame) pixels: placed at start-up from the stored
// bounds, kept snapped to the screen's edges as the user moves it, and read back for storing.
// Every change of place goes through the screen snap.
//
// Where the window system keeps positions to itself (Wayland), the window is never moved and
// the stored position is handed back unchanged for storing.
//
// The window owns it and tells it of the window's own events: moved(), resized() and shown().
class WindowPlacement {
public:
    explicit WindowPlacement(QWidget& window) noexcept : window_(window) {}

    // Places the window at the stored outer bounds, a move and a size at a time (top, left,
    // height, width), each through the screen snap, so that a window stored flush with an edge
    // comes back flush with it and one stored near an edge comes back where it was. Sizes stay
    // within all screens together. Before the window has a frame, its outer size is made exact
    // once it has one.
    void restore(QPoint storedPosition, QSize storedSize);

    // The outer bounds to store: those the window had before it was minimised, if it is. Until
    // the user moves the window, the position it was given at start-up, even where the window
    // system keeps it somewhere else (far outside every screen, or wherever positions cannot be
    // read back).
    OuterBounds outerBoundsToStore() const;

    // Puts a dialog across the middle of the window's monitor, with a third of the spare height
    // above it.
    void placeOnMonitor(QWidget& dialog) const;

    // The window's events, after the window's own handling of them.
    void moved();
    void resized();
    void shown();

    // Whether the window system lets a program place its windows and read their places back.
    static bool positionsAvailable();

private:
    QMargins frameMarginsNow() const;
    // Moves and resizes the window to `proposed`, snapped against where it stood (`current`);
    // returns where it was asked to go, which the window system may not be able to reach.
    ScreenRect place(const ScreenRect& proposed, const ScreenRect& current);
    void followChange();
    void snapAfterUserChange(const QRect& before);
    void applyPendingOuterSize();

    QWidget& window_;
    // Start-up places the window before it has a frame; the outer size is made exact once the
    // window manager has framed it.
    std::optional<QSize> pendingOuterSize_;
    // Set while the window is moved or resized from here, so that the change is not taken for
    // the user's and snapped again.
    bool placing_ = false;
    std::optional<QPoint> lastSnapTarget_;
    QMargins knownFrameMargins_;
    // The outer bounds the window had at its last change, to tell what the next one changed.
    QRect lastFrame_;
    // The position start-up gave the window, stored back until the user moves it.
    std::optional<QPoint> givenPosition_;
};

} // namespace vellumo
