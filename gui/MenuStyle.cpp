#include "gui/MenuStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace vellumo {

namespace {

constexpr int kTextGap = 8;      // between the icon column and the text
constexpr int kRightMargin = 20; // room for a submenu arrow
constexpr int kMinItemHeight = 22;
constexpr int kSeparatorHeight = 5;
constexpr int kIconSize = 16;
constexpr int kCheckBoxSize = 18;

QColor mixed(const QColor& a, const QColor& b, qreal amountOfB) {
    const auto mix = [amountOfB](int x, int y) {
        return static_cast<int>(x + (y - x) * amountOfB + 0.5);
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// The fill of a hovered entry and of a check box: the highlight color, lightened towards the
// menu color so that the menu text stays readable on it.
QColor selectionFill(const QPalette& palette) {
    return mixed(palette.color(QPalette::Highlight), palette.color(QPalette::Button), 0.7);
}

void drawSelection(QPainter* painter, const QRect& rect, const QPalette& palette) {
    painter->fillRect(rect, selectionFill(palette));
    painter->setPen(palette.color(QPalette::Highlight));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

int textFlags(const QStyle* style, const QStyleOption* option, const QWidget* widget) {
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget)) {
        flags |= Qt::TextHideMnemonic;
    }
    return flags;
}

void drawCheck(QPainter* painter, const QRect& box, bool radio, const QColor& color) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (radio) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        const QPointF centre = QRectF(box).center();
        painter->drawEllipse(centre, 3.0, 3.0);
    } else {
        QPen pen(color, 2.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        const QRectF r = QRectF(box).adjusted(4.5, 5.0, -4.5, -5.0);
        QPainterPath tick;
        tick.moveTo(r.left(), r.center().y());
        tick.lineTo(r.left() + r.width() * 0.4, r.bottom());
        tick.lineTo(r.right(), r.top());
        painter->drawPath(tick);
    }
    painter->restore();
}

void drawMenuItem(const QStyle* style, const QStyleOptionMenuItem* item, QPainter* painter,
                  const QWidget* widget) {
    const QPalette& palette = item->palette;
    const QRect rect = item->rect;
    painter->fillRect(rect, palette.color(QPalette::Button));

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = rect.center().y();
        painter->setPen(palette.color(QPalette::Mid));
        painter->drawLine(rect.left() + MenuStyle::kIconColumnWidth + kTextGap, y, rect.right() - 2,
                          y);
        return;
    }

    const bool enabled = item->state & QStyle::State_Enabled;
    const bool selected = enabled && (item->state & QStyle::State_Selected);
    if (selected) {
        drawSelection(painter, rect.adjusted(1, 0, -1, 0), palette);
    }

    const QRect column(rect.left(), rect.top(), MenuStyle::kIconColumnWidth, rect.height());
    const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
    if (checkable && item->checked) {
        QRect box(0, 0, kCheckBoxSize, kCheckBoxSize);
        box.moveCenter(column.center());
        if (!selected) {
            painter->fillRect(box, selectionFill(palette));
        }
        painter->setPen(palette.color(QPalette::Highlight));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        if (item->icon.isNull()) {
            drawCheck(painter, box, item->checkType == QStyleOptionMenuItem::Exclusive,
                      palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                    QPalette::ButtonText));
        }
    }
    if (!item->icon.isNull()) {
        const QPixmap pixmap =
            item->icon.pixmap(QSize(kIconSize, kIconSize), painter->device()->devicePixelRatioF(),
                              enabled ? QIcon::Normal : QIcon::Disabled);
        QRect target(0, 0, kIconSize, kIconSize);
        target.moveCenter(column.center());
        painter->drawPixmap(target, pixmap);
    }

    QString text = item->text;
    QString shortcut;
    if (const auto tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = text.mid(tab + 1);
        text.truncate(tab);
    }
    const QColor textColor = enabled ? palette.color(QPalette::Active, QPalette::ButtonText)
                                     : palette.color(QPalette::Disabled, QPalette::ButtonText);
    painter->setPen(textColor);
    painter->setFont(item->font);
    const int flags = textFlags(style, item, widget);
    const QRect textRect =
        rect.adjusted(MenuStyle::kIconColumnWidth + kTextGap, 0, -kRightMargin, 0);
    painter->drawText(textRect, flags | Qt::AlignLeft, text);
    if (!shortcut.isEmpty()) {
        painter->drawText(textRect, flags | Qt::AlignRight, shortcut);
    }

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption arrow = *item;
        arrow.rect =
            QRect(rect.right() - kRightMargin + 4, rect.top(), kRightMargin - 8, rect.height());
        arrow.palette.setColor(QPalette::ButtonText, textColor);
        arrow.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        style->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, painter, widget);
    }
}

void drawMenuBarItem(const QStyle* style, const QStyleOptionMenuItem* item, QPainter* painter,
                     const QWidget* widget) {
    const QPalette& palette = item->palette;
    painter->fillRect(item->rect, palette.color(QPalette::Button));
    const bool enabled = item->state & QStyle::State_Enabled;
    const bool active = enabled && (item->state & (QStyle::State_Selected | QStyle::State_Sunken));
    if (active) {
        drawSelection(painter, item->rect, palette);
    }
    painter->setPen(
        palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter->setFont(item->font);
    painter->drawText(item->rect, textFlags(style, item, widget) | Qt::AlignHCenter, item->text);
}

} // namespace

MenuStyle::MenuStyle() = default;

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    switch (element) {
    case CE_MenuItem:
        if (item) {
            painter->save();
            drawMenuItem(this, item, painter, widget);
            painter->restore();
            return;
        }
        break;
    case CE_MenuBarItem:
        if (item) {
            painter->save();
            drawMenuBarItem(this, item, painter, widget);
            painter->restore();
            return;
        }
        break;
    case CE_MenuEmptyArea:
    case CE_MenuBarEmptyArea:
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    if (element == PE_PanelMenu) {
        // The drop-down keeps the system's border; only its inside is ours.
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        const int frame = QProxyStyle::pixelMetric(PM_MenuPanelWidth, option, widget);
        if (frame > 0) {
            QStyleOptionFrame border;
            border.QStyleOption::operator=(*option);
            border.lineWidth = frame;
            QProxyStyle::drawPrimitive(PE_FrameMenu, &border, painter, widget);
        }
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    if (type == CT_MenuItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                return {kIconColumnWidth + 2 * kTextGap, kSeparatorHeight};
            }
            const int height = std::max({kMinItemHeight, size.height() + 6, kIconSize + 6});
            return {kIconColumnWidth + kTextGap + size.width() + kRightMargin, height};
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
    switch (metric) {
    case PM_SmallIconSize:
        if (widget && widget->inherits("QMenu")) {
            return kIconSize;
        }
        break;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 1;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace vellumo
