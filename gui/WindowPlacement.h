#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace vellumo {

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
    // height, width), each snapped against the size the window really has at that moment, so
    // that a window stored flush with an edge comes back flush with it. Positions far outside
    // every screen stay far outside, and sizes stay within all screens together. Before the
    // window has a frame, its outer size is made exact once it has one.
    void restore(QPoint storedPosition, QSize storedSize);

    // The outer bounds to store: those the window had before it was minimised, if it is; with
    // the stored position where positions cannot be read back.
    QRect outerBoundsToStore() const;

    // Puts a dialog across the middle of the window's monitor, with a third of the spare height
    // above it.
    void placeOnMonitor(QWidget& dialog) const;

    // The window's events, after the window's own handling of them.
    void moved();
    void resized(QSize previousClientSize);
    void shown();

    // Whether the window system lets a program place its windows and read their places back.
    static bool positionsAvailable();

private:
    QMargins frameMarginsNow() const;
    void setOuterGeometry(QRect proposed);
    void snapAfterUserChange(int previousWidth, int previousHeight);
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
    // Where positions cannot be read back, the stored ones are written back unchanged.
    QPoint storedPosition_;
};

} // namespace vellumo
