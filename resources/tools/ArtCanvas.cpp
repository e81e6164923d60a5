#include "ArtCanvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

namespace vellumo::art {

namespace {

QString number(qreal value) {
    // Short and exact enough for a hand-checkable file: at most three decimals, no exponent.
    QString text = QString::number(value, 'f', 3);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString svgColor(const QColor& color) {
    return color.name(QColor::HexRgb);
}

QString pathData(const QPainterPath& path) {
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i > 0) {
                data += QLatin1Char('Z');
            }
            data += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            data += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            data += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                        .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x),
                             number(end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return data + QLatin1Char('Z');
}

} // namespace

void ArtCanvas::fill(const QPainterPath& path, const QColor& top, const QColor& bottom) {
    QPainterPath evenOdd = path;
    evenOdd.setFillRule(Qt::OddEvenFill);
    shapes_.push_back({evenOdd, top, bottom});
}

void ArtCanvas::paint(QPainter& painter, qreal scale) const {
    painter.save();
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    for (const Shape& shape : shapes_) {
        if (shape.top == shape.bottom) {
            painter.setBrush(shape.top);
        } else {
            const QRectF bounds = shape.path.boundingRect();
            QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
            gradient.setColorAt(0, shape.top);
            gradient.setColorAt(1, shape.bottom);
            painter.setBrush(gradient);
        }
        painter.drawPath(shape.path);
    }
    painter.restore();
}

QString ArtCanvas::svg(int pixelSize) const {
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pixelSize << "\" height=\""
      << pixelSize << "\" viewBox=\"0 0 " << number(viewBox_.width()) << ' '
      << number(viewBox_.height()) << "\">\n";
    int gradients = 0;
    for (const Shape& shape : shapes_) {
        const QString opacity =
            shape.top.alpha() < 255
                ? QStringLiteral(" fill-opacity=\"%1\"").arg(number(shape.top.alphaF()))
                : QString();
        if (shape.top == shape.bottom) {
            s << "  <path fill=\"" << svgColor(shape.top) << '"' << opacity
              << " fill-rule=\"evenodd\" d=\"" << pathData(shape.path) << "\"/>\n";
            continue;
        }
        const QRectF b = shape.path.boundingRect();
        const QString id = QStringLiteral("g%1").arg(++gradients);
        s << "  <linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\""
          << number(b.left()) << "\" y1=\"" << number(b.top()) << "\" x2=\"" << number(b.left())
          << "\" y2=\"" << number(b.bottom()) << "\">"
          << "<stop offset=\"0\" stop-color=\"" << svgColor(shape.top) << "\"/>"
          << "<stop offset=\"1\" stop-color=\"" << svgColor(shape.bottom) << "\"/>"
          << "</linearGradient>\n";
        s << "  <path fill=\"url(#" << id << ")\"" << opacity << " fill-rule=\"evenodd\" d=\""
          << pathData(shape.path) << "\"/>\n";
    }
    s << "</svg>\n";
    return out;
}

} // namespace vellumo::art
