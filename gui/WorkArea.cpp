#include "gui/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdint>
#include <limits>

namespace vellumo {

namespace {

std::int64_t area(const QRect& rect) {
    return rect.isEmpty() ? 0 : std::int64_t{rect.width()} * rect.height();
}

// Squared distance between two rectangles; zero when they touch or overlap.
std::int64_t distance(const QRect& a, const QRect& b) {
    const auto gap = [](std::int64_t lowA, std::int64_t highA, std::int64_t lowB,
                        std::int64_t highB) -> std::int64_t {
        if (highA < lowB) {
            return lowB - highA;
        }
        if (highB < lowA) {
            return lowA - highB;
        }
        return 0;
    };
    const auto dx = gap(a.left(), a.right(), b.left(), b.right());
    const auto dy = gap(a.top(), a.bottom(), b.top(), b.bottom());
    return dx * dx + dy * dy;
}

} // namespace

ScreenRect toScreenRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

ScreenRect workAreaFor(const QRect& frame) {
    const QScreen* best = nullptr;
    std::int64_t bestOverlap = 0;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const std::int64_t overlap = area(geometry.intersected(frame));
        if (overlap > bestOverlap) {
            best = screen;
            bestOverlap = overlap;
        } else if (bestOverlap == 0) {
            const std::int64_t d = distance(geometry, frame);
            if (d < bestDistance) {
                best = screen;
                bestDistance = d;
            }
        }
    }
    return best ? toScreenRect(best->availableGeometry()) : ScreenRect{};
}

} // namespace vellumo
