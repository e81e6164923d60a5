#include "render/BoxDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vellumo {

namespace {

constexpr char32_t kFirstLine = 0x2500;
constexpr char32_t kFirstBlock = 0x2580;
constexpr char32_t kLastBlock = 0x259F;

// --- Line characters -------------------------------------------------------------------------
//
// Each line character is the meeting of up to four arms in the cell's centre. An arm is light,
// heavy or double. Dashed lines, rounded corners and diagonals are the few that need more.

enum Weight : std::uint8_t { None = 0, Light = 1, Heavy = 2, Double = 3 };

enum class LineKind : std::uint8_t { Arms, Arc, Diagonal };

struct LineShape {
    // Weights of the up, right, down and left arms.
    std::uint8_t up = None, right = None, down = None, left = None;
    std::uint8_t dashes = 0; // a dashed line: dashes per cell
    LineKind kind = LineKind::Arms;
    // Arc: the two arms it joins, +1/-1 for right/left and down/up. Diagonal: bit 0 for "/",
    // bit 1 for "\".
    std::int8_t dx = 0, dy = 0;
};

// Arms written as four digits: up, right, down, left.
constexpr LineShape arms(const char (&urdl)[5], std::uint8_t dashes = 0) {
    return {static_cast<std::uint8_t>(urdl[0] - '0'),
            static_cast<std::uint8_t>(urdl[1] - '0'),
            static_cast<std::uint8_t>(urdl[2] - '0'),
            static_cast<std::uint8_t>(urdl[3] - '0'),
            dashes,
            LineKind::Arms,
            0,
            0};
}
constexpr LineShape arc(std::int8_t dx, std::int8_t dy) {
    return {None, None, None, None, 0, LineKind::Arc, dx, dy};
}
constexpr LineShape diagonal(std::int8_t which) {
    return {None, None, None, None, 0, LineKind::Diagonal, which, 0};
}

// U+2500-U+257F in code point order.
constexpr std::array<LineShape, 0x80> kLines = {
    arms("0101"),    arms("0202"),    arms("1010"),    arms("2020"),    // ─ ━ │ ┃
    arms("0101", 3), arms("0202", 3), arms("1010", 3), arms("2020", 3), // ┄ ┅ ┆ ┇
    arms("0101", 4), arms("0202", 4), arms("1010", 4), arms("2020", 4), // ┈ ┉ ┊ ┋
    arms("0110"),    arms("0210"),    arms("0120"),    arms("0220"),    // ┌ ┍ ┎ ┏
    arms("0011"),    arms("0012"),    arms("0021"),    arms("0022"),    // ┐ ┑ ┒ ┓
    arms("1100"),    arms("1200"),    arms("2100"),    arms("2200"),    // └ ┕ ┖ ┗
    arms("1001"),    arms("1002"),    arms("2001"),    arms("2002"),    // ┘ ┙ ┚ ┛
    arms("1110"),    arms("1210"),    arms("2110"),    arms("1120"),    // ├ ┝ ┞ ┟
    arms("2120"),    arms("2210"),    arms("1220"),    arms("2220"),    // ┠ ┡ ┢ ┣
    arms("1011"),    arms("1012"),    arms("2011"),    arms("1021"),    // ┤ ┥ ┦ ┧
    arms("2021"),    arms("2012"),    arms("1022"),    arms("2022"),    // ┨ ┩ ┪ ┫
    arms("0111"),    arms("0112"),    arms("0211"),    arms("0212"),    // ┬ ┭ ┮ ┯
    arms("0121"),    arms("0122"),    arms("0221"),    arms("0222"),    // ┰ ┱ ┲ ┳
    arms("1101"),    arms("1102"),    arms("1201"),    arms("1202"),    // ┴ ┵ ┶ ┷
    arms("2101"),    arms("2102"),    arms("2201"),    arms("2202"),    // ┸ ┹ ┺ ┻
    arms("1111"),    arms("1112"),    arms("1211"),    arms("1212"),    // ┼ ┽ ┾ ┿
    arms("2111"),    arms("1121"),    arms("2121"),    arms("2112"),    // ╀ ╁ ╂ ╃
    arms("2211"),    arms("1122"),    arms("1221"),    arms("2212"),    // ╄ ╅ ╆ ╇
    arms("1222"),    arms("2122"),    arms("2221"),    arms("2222"),    // ╈ ╉ ╊ ╋
    arms("0101", 2), arms("0202", 2), arms("1010", 2), arms("2020", 2), // ╌ ╍ ╎ ╏
    arms("0303"),    arms("3030"),    arms("0310"),    arms("0130"),    // ═ ║ ╒ ╓
    arms("0330"),    arms("0013"),    arms("0031"),    arms("0033"),    // ╔ ╕ ╖ ╗
    arms("1300"),    arms("3100"),    arms("3300"),    arms("1003"),    // ╘ ╙ ╚ ╛
    arms("3001"),    arms("3003"),    arms("1310"),    arms("3130"),    // ╜ ╝ ╞ ╟
    arms("3330"),    arms("1013"),    arms("3031"),    arms("3033"),    // ╠ ╡ ╢ ╣
    arms("0313"),    arms("0131"),    arms("0333"),    arms("1303"),    // ╤ ╥ ╦ ╧
    arms("3101"),    arms("3303"),    arms("1313"),    arms("3131"),    // ╨ ╩ ╪ ╫
    arms("3333"),    arc(1, 1),       arc(-1, 1),      arc(-1, -1),     // ╬ ╭ ╮ ╯
    arc(1, -1),      diagonal(1),     diagonal(2),     diagonal(3),     // ╰ ╱ ╲ ╳
    arms("0001"),    arms("1000"),    arms("0100"),    arms("0010"),    // ╴ ╵ ╶ ╷
    arms("0002"),    arms("2000"),    arms("0200"),    arms("0020"),    // ╸ ╹ ╺ ╻
    arms("0201"),    arms("1020"),    arms("0102"),    arms("2010"),    // ╼ ╽ ╾ ╿
};

// --- Block characters ------------------------------------------------------------------------
//
// Blocks are rectangles in eighths of the cell, quadrant sets, or shades.

enum class BlockKind : std::uint8_t { Eighths, Quadrants, Shade };

struct BlockShape {
    BlockKind kind;
    // Eighths: left, top, right, bottom. Quadrants: a mask in `a` (1 upper left, 2 upper right,
    // 4 lower left, 8 lower right). Shade: the text color's share in quarters, in `a`.
    std::uint8_t a = 0, b = 0, c = 0, d = 0;
};

constexpr BlockShape eighths(std::uint8_t l, std::uint8_t t, std::uint8_t r, std::uint8_t b) {
    return {BlockKind::Eighths, l, t, r, b};
}
constexpr BlockShape quadrants(std::uint8_t mask) {
    return {BlockKind::Quadrants, mask};
}
constexpr BlockShape shade(std::uint8_t quarters) {
    return {BlockKind::Shade, quarters};
}

// U+2580-U+259F in code point order.
constexpr std::array<BlockShape, 0x20> kBlocks = {
    eighths(0, 0, 8, 4),
    eighths(0, 7, 8, 8),
    eighths(0, 6, 8, 8),
    eighths(0, 5, 8, 8), // ▀▁▂▃
    eighths(0, 4, 8, 8),
    eighths(0, 3, 8, 8),
    eighths(0, 2, 8, 8),
    eighths(0, 1, 8, 8), // ▄▅▆▇
    eighths(0, 0, 8, 8),
    eighths(0, 0, 7, 8),
    eighths(0, 0, 6, 8),
    eighths(0, 0, 5, 8), // █▉▊▋
    eighths(0, 0, 4, 8),
    eighths(0, 0, 3, 8),
    eighths(0, 0, 2, 8),
    eighths(0, 0, 1, 8), // ▌▍▎▏
    eighths(4, 0, 8, 8),
    shade(1),
    shade(2),
    shade(3), // ▐░▒▓
    eighths(0, 0, 8, 1),
    eighths(7, 0, 8, 8),
    quadrants(4),
    quadrants(8), // ▔▕▖▗
    quadrants(1),
    quadrants(13),
    quadrants(9),
    quadrants(7), // ▘▙▚▛
    quadrants(11),
    quadrants(2),
    quadrants(6),
    quadrants(14), // ▜▝▞▟
};

// --- Drawing ---------------------------------------------------------------------------------

// Strokes are filled rectangles on whole device pixels: no antialiasing, so they meet the
// strokes of the neighbouring cells exactly.
class Strokes {
public:
    Strokes(QPainter& painter, const QRect& cell, const QColor& color)
        : painter_(painter), cell_(cell), color_(color) {}

    // x, y, width, height relative to the cell; clipped to it.
    void fill(int x, int y, int width, int height) {
        const QRect r = QRect(cell_.x() + x, cell_.y() + y, width, height) & cell_;
        if (!r.isEmpty()) {
            painter_.fillRect(r, color_);
        }
    }
    void fillSpan(int x0, int x1, int y0, int y1) { fill(x0, y0, x1 - x0, y1 - y0); }

private:
    QPainter& painter_;
    QRect cell_;
    QColor color_;
};

// Edge n (0..8) of a cell `size` pixels long, at whole pixels. Shared by every block so that
// complementary blocks (upper and lower half, say) meet without gap or overlap. Halves round
// towards the middle and inner edges keep off the cell's ends, so that even in a tiny cell a
// one-eighth block shows and a seven-eighths block leaves its complement room.
int eighth(int size, int n) {
    if (n <= 0) {
        return 0;
    }
    if (n >= 8) {
        return size;
    }
    const int whole = size * n / 8;
    const int rest = size * n % 8;
    const int edge = whole + ((rest > 4 || (rest == 4 && n < 4)) ? 1 : 0);
    return size >= 2 ? std::clamp(edge, 1, size - 1) : edge;
}

struct LineMetrics {
    int w, h;
    int light, heavy;

    int thickness(std::uint8_t weight) const {
        return weight == Heavy ? heavy : (weight == None ? 0 : light);
    }
};

// A line with a gap every 1/n of the cell, horizontal or vertical, centred.
void drawDashes(Strokes& out, const LineMetrics& m, bool horizontal, int thickness, int n) {
    const int length = horizontal ? m.w : m.h;
    // Every dash and gap at least a pixel: a tiny cell gets fewer dashes rather than none.
    n = std::max(1, std::min(n, length / 2));
    const int gap = std::max(1, static_cast<int>(std::lround(length / (3.0 * n))));
    const int across = ((horizontal ? m.h : m.w) - thickness) / 2;
    for (int i = 0; i < n; ++i) {
        const int start = (length * i) / n + gap / 2;
        const int end = (length * (i + 1)) / n - (gap - gap / 2);
        if (end <= start) {
            continue;
        }
        if (horizontal) {
            out.fillSpan(start, end, across, across + thickness);
        } else {
            out.fillSpan(across, across + thickness, start, end);
        }
    }
}

// Light and heavy arms: each reaches from its cell edge across the centre square where the
// arms meet, so the corner is closed whatever the weights.
void drawSingleArms(Strokes& out, const LineMetrics& m, const LineShape& s) {
    const int tv = std::max(m.thickness(s.up), m.thickness(s.down));
    const int th = std::max(m.thickness(s.left), m.thickness(s.right));
    const int jw = tv ? tv : th;
    const int jh = th ? th : tv;
    const int jx0 = (m.w - jw) / 2, jx1 = jx0 + jw;
    const int jy0 = (m.h - jh) / 2, jy1 = jy0 + jh;
    if (s.left) {
        const int t = m.thickness(s.left);
        out.fillSpan(0, jx1, (m.h - t) / 2, (m.h - t) / 2 + t);
    }
    if (s.right) {
        const int t = m.thickness(s.right);
        out.fillSpan(jx0, m.w, (m.h - t) / 2, (m.h - t) / 2 + t);
    }
    if (s.up) {
        const int t = m.thickness(s.up);
        out.fillSpan((m.w - t) / 2, (m.w - t) / 2 + t, 0, jy1);
    }
    if (s.down) {
        const int t = m.thickness(s.down);
        out.fillSpan((m.w - t) / 2, (m.w - t) / 2 + t, jy0, m.h);
    }
}

// Arms where double lines take part (only light arms meet them). A double line is two light
// strokes with a light stroke's gap between them; the single stroke runs along that gap. Each
// stroke stops where it meets a perpendicular stroke: the inner stroke of a corner at the
// inner one, the outer at the outer one, and a stroke passes straight through where the line
// goes on beyond the junction.
void drawDoubleArms(Strokes& out, const LineMetrics& m, const LineShape& s) {
    const int t = m.light;
    const int x0 = (m.w - 3 * t) / 2; // left stroke [x0, x0+t), right stroke [x0+2t, x0+3t)
    const int y0 = (m.h - 3 * t) / 2; // top stroke [y0, y0+t), bottom stroke [y0+2t, y0+3t)
    const int cx = x0 + t;            // single vertical stroke [cx, cx+t)
    const int cy = y0 + t;            // single horizontal stroke [cy, cy+t)
    const bool upD = s.up == Double, downD = s.down == Double;
    const bool leftD = s.left == Double, rightD = s.right == Double;

    if (upD) {
        const int leftEnd = leftD ? y0 + t : s.down ? m.h : rightD ? y0 + 3 * t : cy + t;
        const int rightEnd = rightD ? y0 + t : s.down ? m.h : leftD ? y0 + 3 * t : cy + t;
        out.fillSpan(x0, x0 + t, 0, leftEnd);
        out.fillSpan(x0 + 2 * t, x0 + 3 * t, 0, rightEnd);
    } else if (s.up) {
        const int end = s.down              ? cy + t
                        : (leftD && rightD) ? y0 + t
                        : (leftD || rightD) ? y0 + 3 * t
                                            : cy + t;
        out.fillSpan(cx, cx + t, 0, end);
    }
    if (downD) {
        const int leftStart = leftD ? y0 + 2 * t : s.up ? 0 : rightD ? y0 : cy;
        const int rightStart = rightD ? y0 + 2 * t : s.up ? 0 : leftD ? y0 : cy;
        out.fillSpan(x0, x0 + t, leftStart, m.h);
        out.fillSpan(x0 + 2 * t, x0 + 3 * t, rightStart, m.h);
    } else if (s.down) {
        const int start = s.up ? cy : (leftD && rightD) ? y0 + 2 * t : (leftD || rightD) ? y0 : cy;
        out.fillSpan(cx, cx + t, start, m.h);
    }
    if (rightD) {
        const int topStart = upD ? x0 + 2 * t : s.left ? 0 : downD ? x0 : cx;
        const int bottomStart = downD ? x0 + 2 * t : s.left ? 0 : upD ? x0 : cx;
        out.fillSpan(topStart, m.w, y0, y0 + t);
        out.fillSpan(bottomStart, m.w, y0 + 2 * t, y0 + 3 * t);
    } else if (s.right) {
        const int start = s.left ? cx : (upD && downD) ? x0 + 2 * t : (upD || downD) ? x0 : cx;
        out.fillSpan(start, m.w, cy, cy + t);
    }
    if (leftD) {
        const int topEnd = upD ? x0 + t : s.right ? m.w : downD ? x0 + 3 * t : cx + t;
        const int bottomEnd = downD ? x0 + t : s.right ? m.w : upD ? x0 + 3 * t : cx + t;
        out.fillSpan(0, topEnd, y0, y0 + t);
        out.fillSpan(0, bottomEnd, y0 + 2 * t, y0 + 3 * t);
    } else if (s.left) {
        const int end = s.right          ? cx + t
                        : (upD && downD) ? x0 + t
                        : (upD || downD) ? x0 + 3 * t
                                         : cx + t;
        out.fillSpan(0, end, cy, cy + t);
    }
}

// A rounded corner: straight from the two cell edges along the light strokes' centres, joined
// by a quarter circle. Antialiased, but the straight ends cover the same whole pixels as a light
// stroke does, so they meet their neighbours cleanly.
void drawArc(QPainter& painter, const QRect& cell, const LineMetrics& m, const LineShape& s,
             const QColor& color) {
    const qreal cx = (m.w - m.light) / 2 + m.light / 2.0;
    const qreal cy = (m.h - m.light) / 2 + m.light / 2.0;
    const qreal edgeX = s.dx > 0 ? m.w : 0;
    const qreal edgeY = s.dy > 0 ? m.h : 0;
    const qreal r = std::min(std::abs(edgeX - cx), std::abs(edgeY - cy));
    constexpr qreal kappa = 0.5522847498; // cubic approximation of a quarter circle
    QPainterPath path;
    path.moveTo(cx, edgeY);
    path.lineTo(cx, cy + s.dy * r);
    path.cubicTo(cx, cy + s.dy * r * (1 - kappa), cx + s.dx * r * (1 - kappa), cy, cx + s.dx * r,
                 cy);
    path.lineTo(edgeX, cy);
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.translate(cell.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(color, m.light, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// Diagonals run corner to corner and on past them, so that a diagonal continued in the next
// row and column meets it; the cell clip cuts them off.
void drawDiagonals(QPainter& painter, const QRect& cell, const LineMetrics& m, const LineShape& s,
                   const QColor& color) {
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.translate(cell.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(color, m.light, Qt::SolidLine, Qt::FlatCap));
    const QPointF step(m.w, m.h);
    if (s.dx & 1) { // "/" from lower left to upper right
        painter.drawLine(QPointF(0, m.h) - QPointF(step.x(), -step.y()),
                         QPointF(m.w, 0) + QPointF(step.x(), -step.y()));
    }
    if (s.dx & 2) { // "\" from upper left to lower right
        painter.drawLine(QPointF(0, 0) - step, QPointF(m.w, m.h) + step);
    }
    painter.restore();
}

void drawLine(QPainter& painter, const LineShape& s, const QRect& cell, const QColor& color,
              int unitWidth) {
    const LineMetrics m{cell.width(), cell.height(), lightStrokeWidth(unitWidth),
                        heavyStrokeWidth(unitWidth)};
    switch (s.kind) {
    case LineKind::Arc:
        drawArc(painter, cell, m, s, color);
        return;
    case LineKind::Diagonal:
        drawDiagonals(painter, cell, m, s, color);
        return;
    case LineKind::Arms:
        break;
    }
    Strokes out(painter, cell, color);
    if (s.dashes) {
        const bool horizontal = s.left != None;
        drawDashes(out, m, horizontal, m.thickness(horizontal ? s.left : s.up), s.dashes);
    } else if (s.up == Double || s.right == Double || s.down == Double || s.left == Double) {
        drawDoubleArms(out, m, s);
    } else {
        drawSingleArms(out, m, s);
    }
}

QColor mix(const QColor& foreground, const QColor& background, int quarters) {
    const auto channel = [&](int f, int b) { return (f * quarters + b * (4 - quarters) + 2) / 4; };
    return QColor(channel(foreground.red(), background.red()),
                  channel(foreground.green(), background.green()),
                  channel(foreground.blue(), background.blue()));
}

void drawBlock(QPainter& painter, const BlockShape& s, const QRect& cell, const QColor& foreground,
               const QColor& background) {
    const int w = cell.width(), h = cell.height();
    Strokes out(painter, cell, foreground);
    switch (s.kind) {
    case BlockKind::Eighths:
        out.fillSpan(eighth(w, s.a), eighth(w, s.c), eighth(h, s.b), eighth(h, s.d));
        return;
    case BlockKind::Quadrants: {
        const int mx = eighth(w, 4), my = eighth(h, 4);
        if (s.a & 1) {
            out.fillSpan(0, mx, 0, my);
        }
        if (s.a & 2) {
            out.fillSpan(mx, w, 0, my);
        }
        if (s.a & 4) {
            out.fillSpan(0, mx, my, h);
        }
        if (s.a & 8) {
            out.fillSpan(mx, w, my, h);
        }
        return;
    }
    case BlockKind::Shade:
        // An even mix rather than a dot pattern: a pattern beats against the cell grid and the
        // display's scaling, while the mix keeps the shade's tone at every size.
        painter.fillRect(cell, mix(foreground, background, s.a));
        return;
    }
}

} // namespace

int lightStrokeWidth(int cellWidth) {
    return std::max(1, static_cast<int>(std::lround(cellWidth / 7.0)));
}

int heavyStrokeWidth(int cellWidth) {
    const int light = lightStrokeWidth(cellWidth);
    return std::max(light + 1, static_cast<int>(std::lround(light * 2.5)));
}

bool isDrawnAsShape(char32_t ch) {
    return ch >= kFirstLine && ch <= kLastBlock;
}

bool tilesAcross(char32_t ch) {
    if (ch < kFirstBlock || ch > kLastBlock) {
        return false;
    }
    const BlockShape& s = kBlocks[ch - kFirstBlock];
    return s.kind == BlockKind::Shade || (s.kind == BlockKind::Eighths && s.a == 0 && s.c == 8);
}

void drawShape(QPainter& painter, char32_t ch, const QRect& cell, const QColor& foreground,
               const QColor& background) {
    drawShape(painter, ch, cell, foreground, background, cell.width());
}

void drawShape(QPainter& painter, char32_t ch, const QRect& cell, const QColor& foreground,
               const QColor& background, int unitWidth) {
    if (!isDrawnAsShape(ch) || cell.isEmpty()) {
        return;
    }
    if (ch >= kFirstBlock) {
        drawBlock(painter, kBlocks[ch - kFirstBlock], cell, foreground, background);
    } else {
        drawLine(painter, kLines[ch - kFirstLine], cell, foreground, unitWidth);
    }
}

} // namespace vellumo
