#include "AboutLogo.h"

#include "ProgramIcon.h"

#include <QPainter>
#include <QSet>
#include <cstdio>
#include <cstdlib>

namespace vellumo::art {

namespace {

const QRgb kKey = qRgb(0xFF, 0x00, 0xFF);

} // namespace

QImage aboutLogo() {
    QImage art(100, 105, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(2, 5);
        programIconDrawing().paint(p, 2.0);
    }
    // A keyed color cannot be half transparent: edge pixels either join the picture at full
    // strength or become ground. Blending them with the key instead would leave a pink fringe.
    QList<QRgb> table{kKey};
    QSet<QRgb> seen{kKey};
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            const QRgb pixel = art.pixel(x, y);
            const QRgb solid = qAlpha(pixel) >= 128 ? (pixel | 0xFF000000u) : kKey;
            art.setPixel(x, y, solid);
            if (!seen.contains(solid)) {
                seen.insert(solid);
                table.append(solid);
            }
        }
    }
    if (table.size() > 256 || seen.contains(kKey) == false) {
        std::fprintf(stderr, "about logo: %lld colors, over 256\n",
                     static_cast<long long>(table.size()));
        std::exit(2);
    }
    if (art.pixel(0, art.height() - 1) != kKey) {
        std::fprintf(stderr, "about logo: the bottom-left pixel is not the key color\n");
        std::exit(2);
    }
    return art.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

} // namespace vellumo::art
