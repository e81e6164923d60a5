#pragma once

#include <QProxyStyle>

namespace vellumo {

// The main menu's flat look: an icon column, the entry under the mouse filled and framed in the
// highlight color, checks and radio dots in a small box, separators as thin lines. Colors
// and font come from the system palette at every paint; everything but menus is left to the
// base style.
class MenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int kIconColumnWidth = 24;

    // Wraps the application's style.
    MenuStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

} // namespace vellumo
