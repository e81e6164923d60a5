/*
 * Shows a Document as read-only text on a grid of cells, with a caret, a selection, scrolling and
 * copying. Each line is decoded for the current charset on demand and kept in a bounded cache, and
 * painting goes to an ArtPainter that is built lazily from the font size, colours and device pixel
 * ratio. Setters drop whichever of these they make stale and request a repaint. Keys, clicks,
 * drags, the drag timer and the wheel all end in moveCaret or scrollTo. These keep caret_,
 * anchor_, topLine_ and leftColumn_ consistent. When ownerScrollsVertically_ is set, the vertical
 * wheel and page scrolling are left to the owner.
 */
#include "app/TextView.h"

#include "app/ColorConversion.h"
#include "render/ArtFont.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vellumo {

namespace {

// Decoded lines kept for repainting; the view shows far fewer, so this only bounds memory when
// the user pages through a long file.
constexpr std::size_t kDecodedLineLimit = 4096;

// Wheel units of one notch.
constexpr int kNotch = 120;

// Period of the timer that keeps scrolling while a drag is held outside the contents: one line or
// column per tick, about 20 a second.
constexpr int kDragScrollIntervalMs = 50;

// A size the settings file may hold but the screen cannot show sensibly: draw it at a size
// that keeps the view usable and the drawing cheap, and keep the stored value unchanged.
int drawnPointSize(int points) {
    constexpr long long kDefault = 8;
    constexpr long long kLargest = 400;
    // Widened before llabs so that negating INT_MIN cannot overflow; for example -12 draws at 12,
    // 0 at 8 and 1000 at 400.
    long long size = std::llabs(static_cast<long long>(points));
    if (size == 0) {
        size = kDefault;
    }
    return static_cast<int>(std::min(size, kLargest));
}

// Unsigned subtraction that stops at zero: minus(5, 3) is 2 and minus(3, 5) is 0 instead of
// wrapping round.
std::size_t minus(std::size_t value, std::size_t amount) {
    return value > amount ? value - amount : 0;
}

} // namespace

// The decoder is made for the starting charset so that decoded() works before any call to
// setCharset.
TextView::TextView(QWidget* parent) : QFrame(parent), decoder_(makeLineDecoder(charset_)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Focus comes only from a click, and the caret is drawn only while the view has focus.
    setFocusPolicy(Qt::ClickFocus);
    // Qt skips erasing the background before paintEvent, because the frame and the ArtPainter draw
    // the widget themselves.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
}

TextView::~TextView() = default;

// Line numbers in the cache and positions refer to the old document, so the cache, scroll
// position, caret, selection and preferred column all start over.
void TextView::setDocument(Document document) {
    document_ = std::move(document);
    dropDecodedLines();
    topLine_ = 0;
    leftColumn_ = 0;
    caret_ = {};
    anchor_ = {};
    preferredColumn_.reset();
    update();
}

void TextView::setCharset(CharsetCode code) {
    charset_ = code;
    decoder_ = makeLineDecoder(code);
    dropDecodedLines();
    // Character indexes differ between charsets: keep the caret's line, drop the selection.
    caret_ = clamped(caret_);
    anchor_ = caret_;
    preferredColumn_.reset();
    update();
}

// The requested size is stored as given; drawnPointSize decides the drawn size only when painter()
// rebuilds the painter.
void TextView::setFontPointSize(int points) {
    fontPointSize_ = points;
    dropPainter();
}

int TextView::shownPointSize() const {
    return drawnPointSize(fontPointSize_);
}

QFont TextView::shownFont() const {
    return painter().style().font;
}

void TextView::setTextColor(ColorRef color) {
    textColor_ = color;
    dropPainter();
}

void TextView::setBackgroundColor(ColorRef color) {
    backgroundColor_ = color;
    dropPainter();
}

// On a miss, the line is decoded straight into a new map slot and a reference to that slot is
// returned. Only clear() removes entries, and it runs only outside a paint. So during a paint the
// cache may grow past the limit, and paintEvent trims it first.
const DecodedLine& TextView::decoded(std::size_t line) const {
    if (const auto found = decodedLines_.find(line); found != decodedLines_.end()) {
        return found->second;
    }
    // Lines handed out during a paint must stay where they are until it ends.
    if (!painting_ && decodedLines_.size() >= kDecodedLineLimit) {
        decodedLines_.clear();
    }
    auto& entry = decodedLines_[line];
    decoder_->decode(document_.line(line), entry);
    return entry;
}

void TextView::dropDecodedLines() const {
    decodedLines_.clear();
}

// The painter is rebuilt when a setter has dropped it or when the device pixel ratio has changed,
// for example after the window moves to another screen.
const ArtPainter& TextView::painter() const {
    const qreal ratio = devicePixelRatioF();
    if (!painter_ || painter_->grid().devicePixelRatio != ratio) {
        painter_.emplace(ArtStyle{artFont(drawnPointSize(fontPointSize_)), colorFromRef(textColor_),
                                  colorFromRef(backgroundColor_)},
                         ratio);
    }
    return *painter_;
}

void TextView::dropPainter() {
    painter_.reset();
    update();
}

qreal TextView::cellWidth() const {
    return painter().grid().logicalCellWidth();
}

qreal TextView::cellHeight() const {
    return painter().grid().logicalCellHeight();
}

// Only whole rows count, with at least one: a 300 px tall area with 16 px cells gives floor(18.75)
// = 18 rows.
std::size_t TextView::visibleRows() const {
    const auto rows = static_cast<long long>(std::floor(contentsRect().height() / cellHeight()));
    return static_cast<std::size_t>(std::max(1LL, rows));
}

std::size_t TextView::visibleColumns() const {
    const auto columns = static_cast<long long>(std::floor(contentsRect().width() / cellWidth()));
    return static_cast<std::size_t>(std::max(1LL, columns));
}

// This is the top line that puts the last line on the bottom row. With 100 lines and 18 rows it is
// 82, and with fewer lines than rows it is 0.
std::size_t TextView::maxTopLine() const {
    return minus(document_.lineCount(), visibleRows());
}

void TextView::scrollTo(std::size_t top, std::size_t left) {
    // Never further down than the last page, but a view made taller keeps its place.
    top = std::min(top, std::max(maxTopLine(), topLine_));
    if (top != topLine_ || left != leftColumn_) {
        topLine_ = top;
        leftColumn_ = left;
        update();
    }
}

// These steps scroll the view only; the caret stays where it is.
void TextView::scrollStep(ScrollStep step) {
    switch (step) {
    case ScrollStep::LineUp:
        scrollTo(minus(topLine_, 1), leftColumn_);
        break;
    case ScrollStep::LineDown:
        scrollTo(topLine_ + 1, leftColumn_);
        break;
    case ScrollStep::PageUp:
        scrollTo(minus(topLine_, visibleRows()), leftColumn_);
        break;
    case ScrollStep::PageDown:
        scrollTo(topLine_ + visibleRows(), leftColumn_);
        break;
    }
}

// Negative counts move left and stop at column 0. Positive counts stop at the widest visible
// line's end column plus one spare column for a caret there. With widest 120 and 80 visible
// columns the limit is 41, so scrolling +20 from column 30 gives 41.
void TextView::scrollHorizontally(long long columns) {
    if (columns < 0) {
        scrollTo(topLine_, minus(leftColumn_, static_cast<std::size_t>(-columns)));
        return;
    }
    // Only as far as the widest line on screen reaches; the file's widest line is not known
    // without decoding all of it.
    std::size_t widest = 0;
    // One row more than fit, so that a partly shown bottom line counts too.
    const std::size_t end = std::min(document_.lineCount(), topLine_ + visibleRows() + 1);
    for (std::size_t line = topLine_; line < end; ++line) {
        const auto& columnsOfLine = decoded(line).column;
        widest = std::max<std::size_t>(widest, columnsOfLine.empty() ? 0 : columnsOfLine.back());
    }
    const std::size_t limit = std::max(leftColumn_, minus(widest + 1, visibleColumns()));
    scrollTo(topLine_, std::min(leftColumn_ + static_cast<std::size_t>(columns), limit));
}

// An empty document gives {0, 0}. Otherwise the line is cut to the last line and the index to the
// line's length, where an index equal to the length is the line's end. The clamped line gets
// decoded.
TextPosition TextView::clamped(TextPosition position) const {
    if (document_.empty()) {
        return {};
    }
    position.line = std::min(position.line, document_.lineCount() - 1);
    position.index = std::min(position.index, decoded(position.line).text.size());
    return position;
}

// Start is always the earlier position, so the range is the same whichever way it was dragged.
// Caret equal to anchor gives an empty selection.
TextSelection TextView::selection() const {
    const TextPosition anchor = clamped(anchor_);
    const TextPosition caret = clamped(caret_);
    return anchor < caret ? TextSelection{anchor, caret} : TextSelection{caret, anchor};
}

// An index past the line's column table gives column 0.
std::size_t TextView::columnOf(TextPosition position) const {
    position = clamped(position);
    if (document_.empty()) {
        return 0;
    }
    const auto& columns = decoded(position.line).column;
    return position.index < columns.size() ? columns[position.index] : 0;
}

// lower_bound finds the first boundary at or right of the column, and the boundary before it wins
// only when it is strictly nearer. With boundaries {0, 1, 3}, column 1.8 gives index 1, and column
// 2.0, a tie, gives index 2. A column past the end gives the line's end.
std::size_t TextView::indexAtColumn(std::size_t line, qreal column) const {
    const auto& columns = decoded(line).column;
    if (columns.empty()) {
        return 0;
    }
    // The character boundary nearest to the column.
    const auto after = std::lower_bound(columns.begin(), columns.end(), column,
                                        [](std::uint32_t c, qreal x) { return c < x; });
    if (after == columns.end()) {
        return columns.size() - 1;
    }
    auto nearest = after;
    if (after != columns.begin() && column - *(after - 1) < *after - column) {
        nearest = after - 1;
    }
    return static_cast<std::size_t>(nearest - columns.begin());
}

// Clicks above or below the text pick the first or last line through the clamp. Clicks left of the
// text give column 0. The fractional column lets indexAtColumn choose the nearer boundary. With 16
// px rows, y 40 px below the top is row 2.
TextPosition TextView::positionAt(const QPoint& point) const {
    if (document_.empty()) {
        return {};
    }
    const QRect area = contentsRect();
    const auto row = static_cast<long long>(std::floor((point.y() - area.top()) / cellHeight()));
    const long long line = std::clamp(static_cast<long long>(topLine_) + row, 0LL,
                                      static_cast<long long>(document_.lineCount()) - 1);
    const qreal column = std::max<qreal>(0, (point.x() - area.left()) / cellWidth() +
                                                static_cast<qreal>(leftColumn_));
    const auto index = indexAtColumn(static_cast<std::size_t>(line), column);
    return {static_cast<std::size_t>(line), index};
}

// extend keeps the anchor, as Shift does. Only vertical moves pass keepPreferredColumn, so a run
// of Up and Down keys keeps aiming at one column.
void TextView::moveCaret(TextPosition position, bool extend, bool keepPreferredColumn) {
    caret_ = clamped(position);
    if (!extend) {
        anchor_ = caret_;
    }
    if (!keepPreferredColumn) {
        preferredColumn_.reset();
    }
    ensureCaretVisible();
    update();
}

void TextView::ensureCaretVisible() {
    const std::size_t rows = visibleRows();
    std::size_t top = topLine_;
    if (caret_.line < top) {
        top = caret_.line;
    } else if (caret_.line >= top + rows) {
        top = caret_.line - rows + 1;
    }
    const std::size_t column = columnOf(caret_);
    const std::size_t columns = visibleColumns();
    std::size_t left = leftColumn_;
    if (column < left) {
        left = column;
    } else if (column >= left + columns) {
        left = column - columns + 1;
    }
    if (top != topLine_ || left != leftColumn_) {
        topLine_ = top;
        leftColumn_ = left;
        update();
    }
}

// The first vertical move records the caret's column, and later moves aim at it. Going from column
// 40 through a 10-column line to a 60-column line lands back on column 40.
void TextView::moveCaretVertically(long long lines, bool extend) {
    if (document_.empty()) {
        return;
    }
    const TextPosition caret = clamped(caret_);
    if (!preferredColumn_) {
        preferredColumn_ = columnOf(caret);
    }
    const long long last = static_cast<long long>(document_.lineCount()) - 1;
    const auto line =
        static_cast<std::size_t>(std::clamp(static_cast<long long>(caret.line) + lines, 0LL, last));
    moveCaret({line, indexAtColumn(line, static_cast<qreal>(*preferredColumn_))}, extend, true);
}

// SIZE_MAX clamps to the end of the last line. The view is not scrolled.
void TextView::selectAll() {
    anchor_ = {};
    caret_ = clamped({SIZE_MAX, SIZE_MAX});
    preferredColumn_.reset();
    update();
}

// Lines past the end give an empty string; other lines go through the cache.
QString TextView::lineText(std::size_t line) const {
    if (line >= document_.lineCount()) {
        return {};
    }
    const auto& text = decoded(line).text;
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// Lines are joined with '\n' whatever line ends the file had.
QString TextView::selectedText() const {
    const TextSelection range = selection();
    QString result;
    if (range.empty()) {
        return result;
    }
    // Decode outside the cache so that copying a whole large file does not keep it decoded.
    DecodedLine scratch;
    for (std::size_t line = range.start.line; line <= range.end.line; ++line) {
        const DecodedLine* text = nullptr;
        if (const auto found = decodedLines_.find(line); found != decodedLines_.end()) {
            text = &found->second;
        } else {
            decoder_->decode(document_.line(line), scratch);
            text = &scratch;
        }
        const std::size_t from = line == range.start.line ? range.start.index : 0;
        const std::size_t to = line == range.end.line ? range.end.index : text->text.size();
        result += QString::fromUcs4(text->text.data() + from, static_cast<qsizetype>(to - from));
        if (line != range.end.line) {
            result += QLatin1Char('\n');
        }
    }
    return result;
}

// Does nothing without a selection, so the clipboard keeps its old contents.
void TextView::copy() const {
    if (hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

// The exposed rectangle is moved into contents coordinates. The caret is a 1 px bar in the text
// colour, drawn only while focused and when its cell is not scrolled off to the left or top; the
// clip rectangle cuts off anything further out.
void TextView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    const QRect exposed = event->rect().intersected(area).translated(-area.topLeft());
    if (exposed.isEmpty()) {
        return;
    }
    // The trim happens here, before painting_ is set, because decoded() does not clear during a
    // paint.
    if (decodedLines_.size() >= kDecodedLineLimit) {
        dropDecodedLines();
    }
    const ArtPainter& art = this->painter();
    const TextSelection selected = selection();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    painting_ = true;
    art.paint(
        painter, exposed, [this](std::size_t line) -> const DecodedLine& { return decoded(line); },
        document_.lineCount(), topLine_, leftColumn_, selected);
    painting_ = false;

    if (hasFocus()) {
        const TextPosition caret = clamped(caret_);
        const std::size_t column = columnOf(caret);
        if (caret.line >= topLine_ && column >= leftColumn_) {
            const qreal x = static_cast<qreal>(column - leftColumn_) * cellWidth();
            const qreal y = static_cast<qreal>(caret.line - topLine_) * cellHeight();
            painter.fillRect(QRectF(x, y, 1.0, cellHeight()), art.style().foreground);
        }
    }
}

// The scroll position is left alone here; scrollTo only limits it on the next scroll.
void TextView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    update();
}

void TextView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is removed so that keypad arrows and Home/End match the main keys in the
    // comparisons below.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const bool extend = modifiers & Qt::ShiftModifier;
    if (event->matches(QKeySequence::Copy) ||
        (event->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier) ||
        (event->key() == Qt::Key_C && modifiers == Qt::ControlModifier)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll) ||
        (event->key() == Qt::Key_A && modifiers == Qt::ControlModifier)) {
        selectAll();
        return;
    }
    // Copy and select-all are handled above even for an empty document; every other key on an
    // empty document goes to QFrame.
    if (document_.empty()) {
        QFrame::keyPressEvent(event);
        return;
    }
    const TextPosition caret = clamped(caret_);
    const std::size_t lastLine = document_.lineCount() - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        if (caret.index > 0) {
            moveCaret({caret.line, caret.index - 1}, extend);
        } else if (caret.line > 0) {
            // At a line's start, Left moves to the end of the previous line, because SIZE_MAX
            // clamps to its length.
            moveCaret({caret.line - 1, SIZE_MAX}, extend);
        } else {
            // Even at the document's start this collapses the selection without Shift and brings
            // the caret into view.
            moveCaret(caret, extend);
        }
        break;
    case Qt::Key_Right:
        if (caret.index < decoded(caret.line).text.size()) {
            moveCaret({caret.line, caret.index + 1}, extend);
        } else if (caret.line < lastLine) {
            moveCaret({caret.line + 1, 0}, extend);
        } else {
            moveCaret(caret, extend);
        }
        break;
    case Qt::Key_Home:
        moveCaret({control ? 0 : caret.line, 0}, extend);
        break;
    case Qt::Key_End:
        moveCaret({control ? lastLine : caret.line, SIZE_MAX}, extend);
        break;
    case Qt::Key_Up:
        moveCaretVertically(-1, extend);
        break;
    case Qt::Key_Down:
        moveCaretVertically(1, extend);
        break;
    case Qt::Key_PageUp:
        // The page is scrolled, then the caret moves by as many lines, so it stays on the same
        // screen row. When the owner scrolls, only the caret moves here.
        if (!ownerScrollsVertically_) {
            scrollStep(ScrollStep::PageUp);
        }
        moveCaretVertically(-static_cast<long long>(visibleRows()), extend);
        break;
    case Qt::Key_PageDown:
        if (!ownerScrollsVertically_) {
            scrollStep(ScrollStep::PageDown);
        }
        moveCaretVertically(static_cast<long long>(visibleRows()), extend);
        break;
    default:
        // Unhandled keys go to QFrame and skip the accept below.
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // A Shift-click extends the selection from the old anchor. The press point seeds dragPoint_
    // for the timer.
    moveCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    dragging_ = true;
    dragPoint_ = event->position().toPoint();
}

void TextView::dragTo(const QPoint& point) {
    const QRect area = contentsRect();
    // The point is clamped into the contents, so a drag outside selects up to the edge row and
    // column.
    const QPoint inside(std::clamp(point.x(), area.left(), area.right()),
                        std::clamp(point.y(), area.top(), area.bottom()));
    moveCaret(positionAt(inside), true);
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    dragPoint_ = event->position().toPoint();
    // The timer runs only while the pointer is outside the contents, and stops as soon as it comes
    // back.
    if (contentsRect().contains(dragPoint_)) {
        dragScrollTimer_.stop();
    } else if (!dragScrollTimer_.isActive()) {
        dragScrollTimer_.start(kDragScrollIntervalMs, this);
    }
    dragTo(dragPoint_);
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        dragScrollTimer_.stop();
    }
    QFrame::mouseReleaseEvent(event);
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    // The first click's press has already placed the caret; the drag ends so that later moves do
    // not extend the selection.
    dragging_ = false;
    dragScrollTimer_.stop();
    emit doubleClicked();
}

void TextView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragScrollTimer_.timerId()) {
        QFrame::timerEvent(event);
        return;
    }
    // A leftover tick after the release stops the timer.
    if (!dragging_) {
        dragScrollTimer_.stop();
        return;
    }
    const QRect area = contentsRect();
    if (dragPoint_.y() < area.top()) {
        scrollStep(ScrollStep::LineUp);
    } else if (dragPoint_.y() > area.bottom()) {
        scrollStep(ScrollStep::LineDown);
    }
    if (dragPoint_.x() < area.left()) {
        scrollHorizontally(-1);
    } else if (dragPoint_.x() > area.right()) {
        scrollHorizontally(1);
    }
    // After scrolling one line and/or column towards the pointer, the selection is extended again
    // to the now-visible edge.
    dragTo(dragPoint_);
}

void TextView::wheelEvent(QWheelEvent* event) {
    QPoint angle = event->angleDelta();
    QPoint pixels = event->pixelDelta();
    if (ownerScrollsVertically_) {
        // The window has scrolled for the vertical part, whatever keys were held.
        angle.setY(0);
        pixels.setY(0);
    } else if ((event->modifiers() & Qt::ShiftModifier) && angle.x() == 0) {
        // Shift turns the ordinary wheel sideways, as elsewhere on the desktop.
        angle = {angle.y(), 0};
        pixels = {pixels.y(), 0};
    }
    // wheelScrollLines may be set to 0 or less; at least one line a notch keeps the wheel working.
    const int linesPerNotch = std::max(1, QApplication::wheelScrollLines());

    if (angle.y() != 0) {
        // Remainders are kept between events so small high-resolution steps add up. With 3 lines a
        // notch, 120 gives 3 lines and 30 gives 90, which is kept. Division truncates towards
        // zero, so -150 gives -450, which is -3 lines with -90 kept.
        verticalWheel_ += angle.y() * linesPerNotch;
        const int lines = verticalWheel_ / kNotch;
        verticalWheel_ -= lines * kNotch;
        if (lines > 0) {
            scrollTo(minus(topLine_, static_cast<std::size_t>(lines)), leftColumn_);
        } else if (lines < 0) {
            scrollTo(topLine_ + static_cast<std::size_t>(-lines), leftColumn_);
        }
    }

    // A touchpad reports pixels: follow the fingers cell by cell. A tilting wheel reports
    // notches: a cell is about half as wide as it is high, so twice the columns of the lines.
    long long columns = 0;
    if (pixels.x() != 0) {
        horizontalPixels_ += pixels.x();
        // With 8 px cells, 20 px gives 2 columns and keeps 4 px for the next event.
        columns = static_cast<long long>(horizontalPixels_ / cellWidth());
        horizontalPixels_ -= static_cast<qreal>(columns) * cellWidth();
    } else if (angle.x() != 0) {
        // One notch with 3 lines a notch gives 120 * 3 * 2 / 120 = 6 columns.
        horizontalWheel_ += angle.x() * linesPerNotch * 2;
        columns = horizontalWheel_ / kNotch;
        horizontalWheel_ -= static_cast<int>(columns) * kNotch;
    }
    if (columns != 0) {
        // Moving the content right (positive) shows what lies to the left.
        scrollHorizontally(-columns);
    }
    event->accept();
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenu_) {
        // The menu is built once as a child of the view, so the view owns and deletes it.
        contextMenu_ = new QMenu(this);
        auto* copyAction = contextMenu_->addAction(tr("&Copy"), this, &TextView::copy);
        copyAction->setObjectName(QStringLiteral("copy"));
        auto* selectAllAction =
            contextMenu_->addAction(tr("Select &All"), this, &TextView::selectAll);
        selectAllAction->setObjectName(QStringLiteral("selectAll"));
    }
    const auto actions = contextMenu_->actions();
    // Actions are looked up by the order they were added: 0 is copy and 1 is select-all.
    actions.at(0)->setEnabled(hasSelection());
    actions.at(1)->setEnabled(!document_.empty());
    contextMenu_->popup(event->globalPos());
}

void TextView::focusInEvent(QFocusEvent* event) {
    // The repaint shows or hides the caret.
    QFrame::focusInEvent(event);
    update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
}

void TextView::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Stored system colours follow the palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // The painter keeps colours converted from the stored values, so it is rebuilt after a
        // palette or style change.
        dropPainter();
    }
}

} // namespace vellumo
