#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;

namespace vellumo::art {

// A drawing kept as a list of filled shapes, so that one description gives both the pixel
// renderings and the scalable file and the two cannot drift apart. Paths use the even-odd rule,
// which is how frames with holes are made.
class ArtCanvas {
public:
    explicit ArtCanvas(QSizeF viewBox) : viewBox_(viewBox) {}

    void fill(const QPainterPath& path, const QColor& color) { fill(path, color, color); }
    // A vertical gradient from the top to the bottom of the path's bounds.
    void fill(const QPainterPath& path, const QColor& top, const QColor& bottom);

    QSizeF viewBox() const { return viewBox_; }

    // Draws every shape scaled by `scale` (view-box units to device pixels).
    void paint(QPainter& painter, qreal scale) const;
    // The drawing as an SVG document of the given pixel size.
    QString svg(int pixelSize) const;

private:
    struct Shape {
        QPainterPath path;
        QColor top;
        QColor bottom;
    };
    QSizeF viewBox_;
    std::vector<Shape> shapes_;
};

} // namespace vellumo::art
