#pragma once

#include "core/view/TextOffsets.h"
#include "core/view/TextPosition.h"

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

namespace vellumo {

class TextView;

// What assistive technology (a screen reader, through AT-SPI) sees of a text view: a read-only
// multi-line text with a caret and a selection, whose text is the document as the view decodes
// it, lines joined by line feeds and offsets counted in UTF-16 code units.
//
// Its role is EditableText with the read-only state, as Qt's own read-only text editors have:
// AT-SPI calls that a text, and a screen reader reads a focused text by its caret, line by line
// and character by character as the caret moves, and says that it is read-only. A static text
// is read as a label, whole and without a caret; a document is a frame whose text a screen
// reader looks for in its children.
//
// Only what is asked for is decoded (see TextOffsets): learnt offsets are kept until the text
// or its charset changes. Where offsets need the lines decoded (Unicode and the double-byte
// charsets), a text of up to Counting::atOnce bytes is counted at the first question; a longer
// one is counted in slices of Counting::slice bytes on the window's event loop, and until the
// count is done a question is answered for the text counted so far, as while a file is being
// indexed (the text counted is not told as inserted: a screen reader would speak it, and a huge
// file's whole text would go over the bus). So no question waits for more
// than a slice of decoding however large the file. Qt counts offsets in int, so a text of more than
// 2^31 - 1 code units is seen up to there. Events: a text update when a file loads or the charset
// switches, carrying at most kAnnouncedLength code units of the new text (the whole of any ordinary
// file); a caret event whenever the caret moves and a selection event whenever the selection
// changes.
//
// No answer holds more than kLongestAnswer code units: a question for more text gets that much
// from where it starts, with its end offset telling where the answer stops, and a line longer
// than that is read as pieces of that length, one after another.
class TextViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    static constexpr int kAnnouncedLength = 64 * 1024;
    // A screen reader reads by the line, the word or the character; it asks for more only to
    // search or to copy, and every answer is decoded while the window waits and goes over the
    // bus in one message. A mebi-character is more than any text-art file holds (they run to
    // tens of kilobytes), is decoded in milliseconds and makes a message of a few megabytes,
    // where the whole text of a file of hundreds of megabytes froze the window for seconds, took
    // gigabytes of memory and lost the program its place on the bus.
    static constexpr int kLongestAnswer = 1024 * 1024;

    // Bytes decoded to count the text: at once on the first question, then per slice.
    struct Counting {
        // About ten milliseconds of decoding, and far more than any text-art file.
        std::uint64_t atOnce = std::uint64_t{4} << 20;
        // About a millisecond of decoding, and as much again to tell the slice's text: the
        // window stays responsive between slices.
        std::uint64_t slice = std::uint64_t{512} << 10;
    };
    // For every view from now on; tests make the bounds small to count small texts in slices.
    static void setCounting(Counting counting) noexcept;

    explicit TextViewAccessible(TextView* view);
    ~TextViewAccessible() override;

    TextViewAccessible(const TextViewAccessible&) = delete;
    TextViewAccessible& operator=(const TextViewAccessible&) = delete;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;

    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    struct Range {
        int start = -1;
        int end = -1;
    };

    TextView* view() const;
    TextOffsets& offsets() const;
    int offsetOf(TextPosition position) const;
    TextPosition positionOf(int offset) const;
    // Where the caret goes for an offset: the caret stop at or before it, so that it never
    // stands between a character and the marks on it.
    TextPosition caretStopOf(int offset) const;
    // The stretch of text of one boundary type that holds `offset`; empty past the text.
    Range rangeAt(int offset, QAccessible::TextBoundaryType type) const;
    // The grapheme or word that holds `offset`, found in the text around it.
    Range segmentAt(int offset, QAccessible::TextBoundaryType type) const;
    Range lineRange(std::size_t line) const;
    // The piece of a line no longer than an answer may be that holds `offset`.
    static Range pieceOf(Range line, int offset);
    QString textOf(Range range, int* startOffset, int* endOffset) const;

    void textReplaced();
    void linesAdded();
    void caretMoved();
    // Counts up to `bytes` more of the text, and goes on in slices while some is left.
    void countMore(std::uint64_t bytes) const;
    // A slice of the count: a caret past what was counted moves with its end.
    void countSlice();

    mutable std::optional<TextOffsets> offsets_;
    mutable QTimer countTimer_;
    // What the last events told: the text's start, the caret and the selection.
    QString announcedText_;
    int announcedCaret_ = 0;
    Range announcedSelection_{0, 0};
    QMetaObject::Connection textConnection_;
    QMetaObject::Connection linesConnection_;
    QMetaObject::Connection caretConnection_;
};

// Makes every TextView answer assistive technology through TextViewAccessible. Safe to call
// any number of times; the factory is installed once.
void installTextViewAccessibility();

} // namespace vellumo
