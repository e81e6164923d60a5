#include "render/ArtFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace vellumo {

namespace {
const QString kPreferredFamily = QStringLiteral("Lucida Console");
const QString kFallbackFamily = QStringLiteral("DejaVu Sans Mono");
constexpr int kMaxPixelSize = 4096;
} // namespace

QString artFallbackFamily() {
    return kFallbackFamily;
}

QStringList artScriptFamilies() {
    return {QStringLiteral("FreeMono"), QStringLiteral("Noto Sans Mono CJK JP"),
            QStringLiteral("Tlwg Mono")};
}

QFont artDeviceFont(const QFont& font, qreal devicePixelRatio) {
    QFont result = font;
    if (!QFontDatabase::families().contains(font.family())) {
        result.setFamily(kFallbackFamily);
    }
    qreal logicalPixels = font.pixelSize();
    if (logicalPixels <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        logicalPixels = std::round(font.pointSizeF() * dpi / 72.0);
    }
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Bounded so that a wild size from outside cannot overflow the arithmetic below it.
    const qreal devicePixels = std::clamp(logicalPixels * ratio, 1.0, qreal(kMaxPixelSize));
    result.setPixelSize(static_cast<int>(std::lround(devicePixels)));
    return result;
}

QFont artFont(int pointSize) {
    // families() lists installed faces only; hasFamily() would also accept a fontconfig alias.
    const bool preferredInstalled = QFontDatabase::families().contains(kPreferredFamily);
    QFont font(preferredInstalled ? kPreferredFamily : kFallbackFamily);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize > 0 ? pointSize : 1);
    return font;
}

} // namespace vellumo
