#include "gui/TextViewAccessible.h"

#include "core/view/LineColumns.h"
#include "gui/TextView.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace vellumo {

namespace {

// Code units read around an offset to find the grapheme or the word that holds it: far more
// than any word, and a bound on the work however long the line.
constexpr int kSegmentWindow = 1024;

int clampedToInt(std::uint64_t value) {
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

// Whatever the text or memory does, no exception goes back into Qt's accessibility code (nor
// out over D-Bus): a question that cannot be answered gets the answer for "nothing".
template <typename Result, typename Function>
Result answerOr(Result nothing, Function answer) noexcept {
    try {
        return answer();
    } catch (...) {
        return nothing;
    }
}

template <typename Function> void tryTo(Function action) noexcept {
    try {
        action();
    } catch (...) {
        // Assistive technology asked for something the view could not do; it stays as it was.
    }
}

TextViewAccessible::Counting& counting() {
    static TextViewAccessible::Counting bounds;
    return bounds;
}

QAccessibleInterface* makeTextViewAccessible(const QString&, QObject* object) {
    if (auto* view = qobject_cast<TextView*>(object)) {
        return new TextViewAccessible(view);
    }
    return nullptr;
}

} // namespace

void TextViewAccessible::setCounting(Counting bounds) noexcept {
    counting() = bounds;
}

void installTextViewAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(makeTextViewAccessible);
        return true;
    }();
    static_cast<void>(installed);
}

TextViewAccessible::TextViewAccessible(TextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {
    textConnection_ = QObject::connect(view, &TextView::textChanged, [this] { textReplaced(); });
    linesConnection_ = QObject::connect(view, &TextView::linesAdded, [this] { linesAdded(); });
    // A zero wait: a slice whenever the events that came in meanwhile have been handled.
    countTimer_.setInterval(0);
    QObject::connect(&countTimer_, &QTimer::timeout, &countTimer_, [this] { countSlice(); });
    caretConnection_ = QObject::connect(view, &TextView::caretChanged, [this] { caretMoved(); });
    // What assistive technology finds when it first asks, the base of the first events.
    tryTo([&] {
        announcedText_ = text(0, kAnnouncedLength);
        announcedCaret_ = cursorPosition();
    });
}

TextViewAccessible::~TextViewAccessible() {
    QObject::disconnect(textConnection_);
    QObject::disconnect(linesConnection_);
    QObject::disconnect(caretConnection_);
}

TextView* TextViewAccessible::view() const {
    return static_cast<TextView*>(widget());
}

TextOffsets& TextViewAccessible::offsets() const {
    if (!offsets_) {
        offsets_.emplace(view()->textLines(), view()->decoder());
        // Offsets in a one-byte charset come from the index without counting anything.
        if (!view()->decoder().oneUtf16UnitPerByte()) {
            offsets_->limitToCounted();
            countMore(counting().atOnce);
        }
    }
    return *offsets_;
}

void TextViewAccessible::countMore(std::uint64_t bytes) const {
    if (offsets_->countMore(bytes)) {
        countTimer_.stop();
    } else if (!countTimer_.isActive()) {
        countTimer_.start();
    }
}

void TextViewAccessible::countSlice() {
    if (!offsets_) {
        countTimer_.stop();
        return;
    }
    bool counted = false;
    tryTo([&] {
        countMore(counting().slice);
        counted = true;
    });
    if (!counted) {
        // Memory ran out: the text stays as far as it is counted rather than trying forever.
        countTimer_.stop();
        return;
    }
    // The text counted is not told as inserted: a screen reader may speak inserted text, and
    // the whole of a huge file would go over the bus. As with lines the index finds, the reader
    // learns the new length when it asks. A caret or a selection past the counted text stood at
    // its end, and moves with it.
    caretMoved();
}

void TextViewAccessible::linesAdded() {
    if (!offsets_ || view()->decoder().oneUtf16UnitPerByte()) {
        // Nothing decoded to keep: the total is worked out afresh.
        offsets_.reset();
        return;
    }
    // What was counted of the lines known stays true; the new lines are counted on from there,
    // a slice now and the rest between events.
    offsets_->linesAdded();
    tryTo([&] { countMore(counting().slice); });
}

int TextViewAccessible::offsetOf(TextPosition position) const {
    return clampedToInt(offsets().offsetOf(position));
}

TextPosition TextViewAccessible::positionOf(int offset) const {
    return offsets().positionOf(static_cast<std::uint64_t>(std::max(offset, 0)));
}

TextPosition TextViewAccessible::caretStopOf(int offset) const {
    TextPosition place = positionOf(offset);
    if (!view()->textLines().empty()) {
        LineColumns columns(view()->decoder(), view()->textLines().line(place.line));
        place.index = static_cast<std::size_t>(columns.stopAtOrBefore(place.index).byte);
    }
    return place;
}

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role TextViewAccessible::role() const {
    return QAccessible::EditableText;
}

QAccessible::State TextViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

QString TextViewAccessible::text(QAccessible::Text kind) const {
    return QAccessibleWidget::text(kind);
}

void TextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex != 0 || !view()->hasSelection()) {
        return;
    }
    tryTo([&] {
        const TextSelection selected = view()->selection();
        *startOffset = offsetOf(selected.start);
        *endOffset = offsetOf(selected.end);
    });
}

int TextViewAccessible::selectionCount() const {
    return view()->hasSelection() ? 1 : 0;
}

void TextViewAccessible::addSelection(int startOffset, int endOffset) {
    // The view holds one selection: a second one replaces it.
    setSelection(0, startOffset, endOffset);
}

void TextViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        view()->select(view()->caret(), view()->caret());
    }
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    tryTo([&] { view()->select(caretStopOf(startOffset), caretStopOf(endOffset)); });
}

int TextViewAccessible::cursorPosition() const {
    return answerOr(0, [&] { return offsetOf(view()->caret()); });
}

void TextViewAccessible::setCursorPosition(int position) {
    tryTo([&] {
        const TextPosition place = caretStopOf(position);
        view()->select(place, place);
    });
}

QString TextViewAccessible::text(int startOffset, int endOffset) const {
    return answerOr(QString(), [&] {
        const std::uint64_t start = static_cast<std::uint64_t>(std::max(startOffset, 0));
        const std::uint64_t asked =
            endOffset < 0 ? offsets().size() : static_cast<std::uint64_t>(endOffset);
        const std::uint64_t end = std::min<std::uint64_t>(asked, start + kLongestAnswer);
        QString answer = QString::fromStdU16String(offsets().text(start, end));
        // Cut short, the answer ends on a whole character.
        if (end < asked && !answer.isEmpty() && answer.back().isHighSurrogate()) {
            answer.chop(1);
        }
        return answer;
    });
}

int TextViewAccessible::characterCount() const {
    return answerOr(0, [&] { return clampedToInt(offsets().size()); });
}

TextViewAccessible::Range TextViewAccessible::lineRange(std::size_t line) const {
    const std::uint64_t start = offsets().lineStart(line);
    const bool lineFeed = line + 1 < offsets().lineCount();
    return {clampedToInt(start),
            clampedToInt(start + offsets().lineLength(line) + (lineFeed ? 1 : 0))};
}

TextViewAccessible::Range TextViewAccessible::pieceOf(Range line, int offset) {
    if (line.end - line.start <= kLongestAnswer) {
        return line;
    }
    // The text's end belongs to the last piece of the last line.
    const int inLine = std::clamp(offset, line.start, line.end - 1) - line.start;
    const int start = line.start + inLine / kLongestAnswer * kLongestAnswer;
    return {start, start + std::min(kLongestAnswer, line.end - start)};
}

TextViewAccessible::Range TextViewAccessible::segmentAt(int offset,
                                                        QAccessible::TextBoundaryType type) const {
    const int windowStart = std::max(0, offset - kSegmentWindow);
    const QString around = QString::fromStdU16String(
        offsets().text(static_cast<std::uint64_t>(windowStart),
                       static_cast<std::uint64_t>(offset) + kSegmentWindow));
    const int at = offset - windowStart;
    if (at >= around.size()) {
        return {};
    }
    QTextBoundaryFinder finder(type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                                                 : QTextBoundaryFinder::Word,
                               around);
    finder.setPosition(at);
    const qsizetype start = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
    finder.setPosition(at);
    qsizetype end = finder.toNextBoundary();
    if (end < 0) {
        end = around.size();
    }
    return {windowStart + static_cast<int>(std::max<qsizetype>(start, 0)),
            windowStart + static_cast<int>(end)};
}

TextViewAccessible::Range TextViewAccessible::rangeAt(int offset,
                                                      QAccessible::TextBoundaryType type) const {
    if (offset < 0 || offsets().lineCount() == 0) {
        return {};
    }
    switch (type) {
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
        return segmentAt(offset, type);
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        // Text art has no sentences to find and no paragraphs but its lines.
        return pieceOf(lineRange(positionOf(offset).line), offset);
    case QAccessible::NoBoundary:
        return {0, characterCount()};
    }
    return {};
}

QString TextViewAccessible::textOf(Range range, int* startOffset, int* endOffset) const {
    *startOffset = range.start;
    *endOffset = range.end;
    if (range.start < 0 || range.end <= range.start) {
        return {};
    }
    QString answer = text(range.start, range.end);
    // Where an answer cut short stops.
    *endOffset = range.start + static_cast<int>(answer.size());
    return answer;
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const Range range = answerOr(Range{}, [&] { return rangeAt(offset, boundaryType); });
    return textOf(range, startOffset, endOffset);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const Range range = answerOr(Range{}, [&] {
        const Range at = rangeAt(offset, boundaryType);
        // Past the last character, what comes before the text's end.
        const int from = at.start >= 0 ? at.start : offset;
        return from > 0 ? rangeAt(from - 1, boundaryType) : Range{};
    });
    return textOf(range, startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const Range range = answerOr(Range{}, [&] {
        const Range at = rangeAt(offset, boundaryType);
        if (at.start < 0 || at.end <= at.start) {
            return Range{};
        }
        const Range after = rangeAt(at.end, boundaryType);
        // The last line is the line at the text's end as well: nothing comes after it.
        return after.start >= at.end ? after : Range{};
    });
    return textOf(range, startOffset, endOffset);
}

QRect TextViewAccessible::characterRect(int offset) const {
    return answerOr(QRect(), [&] {
        if (offset < 0 || view()->textLines().empty()) {
            return QRect();
        }
        const TextPosition place = positionOf(offset);
        const std::string_view line = view()->textLines().line(place.line);
        LineColumns columns(view()->decoder(), line);
        const std::uint64_t first = columns.placeOfByte(place.index).column;
        const std::uint64_t next =
            place.index < line.size() ? columns.placeOfByte(place.index + 1).column : first + 1;
        const QSizeF cell = view()->cellSize();
        const QRect area = view()->contentsRect();
        const QRectF local(
            area.left() + (static_cast<qreal>(first) - static_cast<qreal>(view()->leftColumn())) *
                              cell.width(),
            area.top() + (static_cast<qreal>(place.line) - static_cast<qreal>(view()->topLine())) *
                             cell.height(),
            static_cast<qreal>(std::max<std::uint64_t>(next - first, 1)) * cell.width(),
            cell.height());
        return local.toAlignedRect().translated(view()->mapToGlobal(QPoint(0, 0)));
    });
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
    return answerOr(-1, [&] {
        const QPoint local = view()->mapFromGlobal(point);
        const QRect area = view()->contentsRect();
        if (!area.contains(local)) {
            return -1;
        }
        const QSizeF cell = view()->cellSize();
        const auto row =
            static_cast<std::size_t>(std::floor((local.y() - area.top()) / cell.height()));
        const std::size_t line = view()->topLine() + row;
        if (line >= view()->textLines().lineCount()) {
            return -1;
        }
        const auto column =
            static_cast<std::uint64_t>(std::floor((local.x() - area.left()) / cell.width()));
        LineColumns columns(view()->decoder(), view()->textLines().line(line));
        const LinePlace place = columns.placeAtColumn(view()->leftColumn() + column);
        return offsetOf({line, static_cast<std::size_t>(place.byte)});
    });
}

void TextViewAccessible::scrollToSubstring(int, int) {
    // The view scrolls to its caret and nowhere else; moving the caret is the reader's to ask.
}

QString TextViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One font and one pair of colors for all of it: nothing to tell apart.
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

void TextViewAccessible::textReplaced() {
    offsets_.reset();
    countTimer_.stop();
    // Nobody listens: nothing to decode for events.
    if (!QAccessible::isActive()) {
        return;
    }
    tryTo([&] {
        const QString shown = text(0, kAnnouncedLength);
        const int caret = cursorPosition();
        QAccessibleTextUpdateEvent event(view(), 0, announcedText_, shown);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
        announcedText_ = shown;
        announcedCaret_ = caret;
        announcedSelection_ = {};
    });
}

void TextViewAccessible::caretMoved() {
    if (!QAccessible::isActive()) {
        return;
    }
    tryTo([&] {
        const int caret = cursorPosition();
        Range selected;
        if (view()->hasSelection()) {
            selection(0, &selected.start, &selected.end);
        }
        if (selected.start != announcedSelection_.start ||
            selected.end != announcedSelection_.end) {
            QAccessibleTextSelectionEvent event(view(), selected.start, selected.end);
            event.setCursorPosition(caret);
            QAccessible::updateAccessibility(&event);
            announcedSelection_ = selected;
        }
        if (caret != announcedCaret_) {
            QAccessibleTextCursorEvent event(view(), caret);
            QAccessible::updateAccessibility(&event);
            announcedCaret_ = caret;
        }
    });
}

} // namespace vellumo
