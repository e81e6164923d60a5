#pragma once

#include "bitmap/MaskCellPainter.h"
#include "core/ansi/AnsiArtReading.h"
#include "core/ansi/AnsiScreen.h"
#include "core/ansi/ArtScreen.h"
#include "core/charsets/Charset.h"
#include "core/charsets/LineDecoder.h"
#include "core/document/Document.h"
#include "core/settings/Settings.h"
#include "core/view/CaretModel.h"
#include "core/view/ShownLineCache.h"
#include "core/view/TextLines.h"
#include "core/view/TextPosition.h"
#include "core/view/TextSelection.h"
#include "core/window/WheelAccumulator.h"
#include "render/AnsiCellPainter.h"
#include "render/ArtPainter.h"
#include "render/GlyphMasks.h"
#include "render/ScreenFont.h"

#include <QBasicTimer>
#include <QFrame>
#include <QTimer>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QMenu;

namespace vellumo {

// The text view: holds a document as raw bytes and shows it read-only on a fixed cell grid,
// decoded with the charset of its font. Only what is on screen is decoded, the lines in view and
// of each only the stretch in the columns in view, so a file of any size shows at once, a
// charset switch costs the same for 10 KB as for 1 GB, and a line of 200 MB costs no more
// memory than its bytes. Positions in the text are byte offsets, so nothing needs a line decoded
// whole.
//
// ANSI art is shown the same way, its screen's rows as the lines (a byte a cell), each cell in
// its own colors, drawn as the art's screen drew it: in its screen font's own pixels (the face
// its SAUCE record names), each pixel a square of a whole number of pixels, and its blinking
// cells blinking. Without that font it is drawn in the text font, as text is.
//
// Nothing the file holds ends the program: no exception leaves an event handler, a line that
// cannot be decoded shows why in its place, and a command that fails says so in a message.
//
// It has no scroll bars: the window scrolls it by steps, the keys move a caret that stays in
// view, the wheel and a touchpad swipe scroll it, and dragging past an edge scrolls as well.
class TextView : public QFrame {
    Q_OBJECT

public:
    enum class ScrollStep { LineUp, LineDown, PageUp, PageDown };

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    // Replaces the whole text and goes to its top; the charset, font and colors stay. A
    // document split as Unicode (a file detected as UTF-8 or UTF-16) is shown as Unicode, any
    // other in the charset.
    void setDocument(Document document);
    const Document& document() const { return document_; }

    // Replaces the whole text with ANSI art and goes to its top: its rows are the lines, one
    // byte a cell, decoded with the charset (never as Unicode), and each cell is drawn in its
    // own colors whatever the view's colors are; the font size applies. The document is then
    // empty until setDocument() gives another.
    void setAnsiScreen(AnsiScreen screen);
    // The same for art with its screen font, code page and colours. While the charset is the
    // OEM one, the art's own code page shows its bytes, as its screen did: the glyphs drawn,
    // the text copied and what a screen reader reads. Another charset shows them as it shows
    // text, and a charset of one byte a character draws them in the screen font as well (a
    // character the font lacks is blank); the double-byte charsets' are drawn in the text
    // font.
    void setArtScreen(ArtScreen art);
    // The same for ANSI art still being read: the view shows its first screen at once (it reads
    // until the rows fill the view, or a few megabytes at most) and reads the rest a slice at
    // a time on the event loop, each slice short enough to leave the window responsive. Rows
    // that come in extend the text; rows the art changes, above as well, are drawn again; the
    // caret and selection keep their places. Showing anything else stops the reading. A file
    // that can no longer be read is reported, and what was read of it stays shown. `reading`
    // is not null.
    void setArtReading(std::unique_ptr<AnsiArtReading> reading);
    // Whether the art shown is still being read.
    bool readingArt() const { return artReading_ != nullptr; }
    // The art shown, or null while the view shows a document. While art is being read, what
    // has been read of it.
    const AnsiScreen* ansiScreen() const { return art_ ? &art_->cells : nullptr; }
    const ArtScreen* artScreen() const { return art_; }

    // Why the art shown is drawn in the text font rather than its screen font (which font and
    // package are missing); empty when it is drawn in its screen font or no art is shown.
    QString screenFontProblem() const;
    // What an installed font stands in for while the art is drawn in its screen font: the
    // characters IBM's glyphs lack, or the whole face when their files are missing; empty when
    // nothing stands in.
    QString screenFontNote() const;
    // How the view finds installed fonts; fontconfig unless replaced. Art shown is drawn again.
    void setFontFinder(FontFinder find);
    // Where the view reads IBM's glyphs from; beside the program unless replaced. Art shown is
    // drawn again.
    void setIbmGlyphFolder(std::filesystem::path folder);

    // How many times each screen font pixel is drawn across and down, in logical pixels: the
    // whole number nearest the font size over eight points (8 pt draws the font's own size,
    // 12 pt and 16 pt twice it, 24 pt three times; a half rounds up), at least one. On a screen
    // of more device pixels than logical ones a font pixel is the whole number of device pixels
    // nearest to that, so that the font's pixels stay sharp.
    int artZoom() const;

    // The blink of cells that ask to blink (iCE colours off) follows this clock, in
    // milliseconds, counted from when the art was shown; a steady clock unless replaced.
    using BlinkClock = std::function<std::int64_t()>;
    void setBlinkClock(BlinkClock clock);
    // Whether blinking cells show their characters now (they show only their background in the
    // other half of the blink).
    bool blinkingCharactersShown() const { return blinkShown_; }
    // The wait, in milliseconds, of the one timer that shows the blink's next change; nullopt
    // when there is no timer, as when nothing blinks.
    std::optional<int> blinkTimerInterval() const;
    // What the blink timer does: reads the clock, shows the blink as it is at that moment and
    // sets the timer for its next change.
    void updateBlink();

    // The charset the bytes are decoded with when the text is not shown as Unicode. Any code is
    // kept as given; a code that no charset entry has decodes as the DOS code page. Setting it
    // shows the bytes in it, as Unicode no longer. The caret keeps its place, moved back to the
    // start of the character it falls in (it goes to the top when the text was shown as
    // Unicode, whose lines may differ); the selection is dropped. Should the decoder not be
    // made, the error is reported and the charset stays as it was.
    CharsetCode charset() const { return charset_; }
    void setCharset(CharsetCode code);

    // Whether the text is shown as Unicode, in the form the file was detected in (UTF-8 for a
    // file that is not Unicode, where bytes that are not UTF-8 show as U+FFFD). Belongs to the
    // document: the charset stays as it was, for the next file that is not Unicode. Showing
    // the same bytes the other way splits their lines again, reading nothing; the caret goes
    // to the top and the selection is dropped.
    bool showsUnicode() const { return document_.splitAsUnicode(); }
    // Does nothing while ANSI art is shown: its cells are bytes of a code page.
    void showUnicode();

    // The font size as set, in points. Sizes the screen cannot sensibly show (zero, negative,
    // enormous) are kept as given but drawn at a usable size.
    int fontPointSize() const { return fontPointSize_; }
    void setFontPointSize(int points);
    // The size the text is drawn at, in whole points (always at least one).
    int shownPointSize() const;
    // The font the text is drawn in.
    QFont shownFont() const;

    // Colors in the settings file's encoding, kept exactly as given.
    ColorRef textColor() const { return textColor_; }
    void setTextColor(ColorRef color);
    ColorRef backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(ColorRef color);

    // One vertical scroll request, carried out at once. The caret stays where it is.
    void scrollStep(ScrollStep step);

    // Whether the window holding the view scrolls it for the vertical wheel and the page keys
    // (it sees them before the view does). The view then leaves vertical wheel turns to it and
    // lets the page keys move only the caret, so that a notch or a key scrolls once, not twice.
    // Off by default: on its own the view scrolls for both.
    bool ownerScrollsVertically() const { return ownerScrollsVertically_; }
    void setOwnerScrollsVertically(bool on) { ownerScrollsVertically_ = on; }

    // Takes the lines the document's background index has found since last asked, and carries
    // out the keys that waited for them; reads the file again when another program has cut it
    // short. A light timer calls it while the lines are being looked for.
    void catchUpWithIndex();
    // Keys that wait for lines not yet found (see keyPressEvent).
    std::size_t waitingKeyCount() const { return waitingKeys_.size(); }

    std::size_t topLine() const { return topLine_; }
    std::size_t leftColumn() const { return leftColumn_; }
    // One character cell in the view's logical pixels.
    QSizeF cellSize() const { return {cellWidth(), cellHeight()}; }
    // Whole rows and columns that fit in the view (at least one each).
    std::size_t visibleRows() const;
    std::size_t visibleColumns() const;

    // The caret stands at a character start (a byte offset in its line) or at a line's end;
    // it passes over zero-width marks with the character they sit on.
    TextPosition caret() const { return caret_.caret(); }
    TextSelection selection() const { return caret_.selection(); }
    bool hasSelection() const { return !selection().empty(); }
    // Selects from `anchor` to `caret` (nothing when they meet) and scrolls the caret into view.
    void select(TextPosition anchor, TextPosition caret);

    // The text as lines of raw bytes, and the decoder of the current charset: both change
    // when textChanged() is emitted.
    const TextLines& textLines() const { return shownLines_.text(); }
    const LineDecoder& decoder() const { return *decoder_; }

    // A line decoded with the current charset, every character of it (for ANSI art, a row's
    // every cell). May throw
    // std::bad_alloc for a line too long to hold as text.
    QString lineText(std::size_t line) const;
    // The selected text decoded with the current charset, lines joined by "\n"; of ANSI art, the
    // blanks that end a row are left out, as a row is as wide as the screen. Decoded a piece
    // at a time straight into the result, so it costs the result's size and no more. May throw
    // std::bad_alloc for a selection too large to hold as text.
    QString selectedText() const;

public slots:
    // Puts the selected text on the clipboard; a failure (a selection too large for memory) is
    // reported and leaves the clipboard as it was.
    void copy() const;
    void selectAll();

signals:
    void doubleClicked();
    // Another document, or the same decoded with another charset.
    void textChanged();
    // More lines of the document have been found: those shown before stay as they were.
    void linesAdded();
    // The caret moved or the selection changed.
    void caretChanged();
    // A slice of the art being read has been read (the last one too, once readingArt() is
    // false).
    void artRead();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The document as the cache of shown lines and the caret read it.
    class DocumentLines final : public TextLines {
    public:
        explicit DocumentLines(const Document& document) noexcept : text_(&document) {}
        std::size_t lineCount() const override { return text_->lineCount(); }
        std::string_view line(std::size_t index) const override { return text_->line(index); }
        std::optional<std::uint64_t> lineBytesBefore(std::size_t line) const override {
            return text_->lineBytesBefore(line);
        }

    private:
        const Document* text_;
    };

    // The rows of the ANSI art shown, none while there is none.
    class AnsiRows final : public TextLines {
    public:
        explicit AnsiRows(const ArtScreen* const& art) noexcept : art_(&art) {}
        std::size_t lineCount() const override { return *art_ ? (*art_)->cells.height() : 0; }
        std::string_view line(std::size_t index) const override {
            return (*art_)->cells.rowBytes(index);
        }

    private:
        const ArtScreen* const* art_;
    };

    // A screen font's masks for the characters the bytes show, made once for each face and
    // set of characters (a code page's or a charset's); no masks when the font is missing,
    // with why, or masks and what stands in for IBM's glyphs.
    struct ScreenGlyphs {
        FontFace face;
        std::array<char32_t, 256> characters;
        std::optional<GlyphMasks> masks;
        std::string problem;
    };

    // Shows art, held by ownArt_ or by the reading, from its top.
    void showArt(const ArtScreen& art, std::unique_ptr<LineDecoder> decoder);
    // Notes which of the art's looks from `firstLook` on blink.
    void findBlinkingLooks(std::size_t firstLook);
    // Reads the art being read for as long as `goOn` says, then shows what changed.
    void readArtWhile(const std::function<bool()>& goOn);
    // Shows the rows a reading changed: redraws those in view, forgets their decoded text and
    // keeps the caret, the selection and the scrolling valid for the rows there are now.
    void showReadRows(AnsiScreen::RowRange changed, std::size_t oldHeight, std::size_t oldLooks);
    // The whole art is read: it is kept, and the file let go.
    void finishArtReading();

    // A key that waits until the lines it needs are found.
    struct WaitingKey {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // Whether a key needs lines the document's index has not found yet: the text's end, or a
    // move down past the last line found.
    bool needsMoreLines(int key, Qt::KeyboardModifiers modifiers) const;
    // Carries out the waiting keys in order, as far as the lines they need are known.
    void carryOutWaitingKeys();
    // Follows the document's indexing with the timer while it goes on.
    void followIndex();
    // Shows what a file cut short by another program still holds.
    void readWhatRemains();

    // Decodes the new text with `decoder` and shows it from its top, the caret there.
    void showFromTheTop(std::unique_ptr<LineDecoder> decoder);
    // Appends line[from, to), both character starts, decoded, a piece at a time.
    void appendText(std::size_t line, std::uint64_t from, std::uint64_t to, QString& out) const;
    // Splits the document's lines as Unicode or as bytes and decodes them with `decoder`.
    void showSplit(bool asUnicode, std::unique_ptr<LineDecoder> decoder);
    // Reports the exception being handled: none may leave an event handler into Qt.
    void reportFailure() const noexcept;
    void report(const char* text) const noexcept;
    void paintText(QPainter& painter, const QRect& exposed);
    // Draws the art's cells that touch `exposed` in its screen font, black around the art.
    void paintScreenCells(QPainter& painter, const QRect& exposed, const MaskCellPainter& cells);
    // The decoder of a charset for `art` (none for a document).
    std::unique_ptr<LineDecoder> decoderFor(CharsetCode code, const ArtScreen* art) const;
    // The characters the art's bytes show in the current charset, one for each byte; nullopt
    // for a charset whose characters take more than a byte.
    std::optional<std::array<char32_t, 256>> artCharacters() const;
    // Makes (or keeps) the screen font's masks for the art and charset shown.
    void chooseScreenGlyphs();
    // The painter of the art in its screen font at the current zoom; null while it is drawn in
    // the text font or no art is shown.
    const MaskCellPainter* screenCellPainter() const;
    int deviceZoom() const;
    // Sets the blink's timer for its next change, or stops it when nothing blinks.
    void scheduleBlink();
    void updateBlinkingRows();
    // The caret's color over ANSI art.
    QColor ansiCaretColor() const;
    // Where a selection taken from `line` ends, as copied: of ANSI art, before the row's
    // trailing blanks.
    std::size_t copiedEnd(std::size_t line, std::size_t end) const;

    const ArtPainter& painter() const;
    void dropPainter();

    qreal cellWidth() const;
    qreal cellHeight() const;
    std::size_t maxTopLine() const;
    void scrollTo(std::size_t top, std::size_t left);
    void scrollHorizontally(long long columns);

    // Whole columns of the view, the last perhaps shown in part.
    std::size_t columnsOnScreen() const;
    TextPosition positionAt(const QPoint& point) const;
    // Scrolls the caret, just moved, into view and shows it there.
    void caretMoved();
    void ensureCaretVisible();
    void dragTo(const QPoint& point);

    Document document_;
    DocumentLines documentLines_{document_};
    // The art shown: ownArt_, the art being read, or none.
    const ArtScreen* art_ = nullptr;
    std::optional<ArtScreen> ownArt_;
    std::unique_ptr<AnsiArtReading> artReading_;
    // Runs a slice of the reading each time the event loop comes round.
    QTimer artReadingTimer_;
    AnsiRows ansiRows_{art_};
    CharsetCode charset_ = kOemCharset;
    std::unique_ptr<LineDecoder> decoder_;
    int fontPointSize_ = 8;
    bool ownerScrollsVertically_ = false;
    ColorRef textColor_ = kAqua;
    ColorRef backgroundColor_ = kNavy;

    // Holds references into document_ and decoder_: cleared whenever either changes.
    ShownLineCache shownLines_{documentLines_, *decoder_};
    CaretModel caret_{shownLines_};
    mutable std::optional<ArtPainter> painter_;
    AnsiCellPainter ansiPainter_;

    FontFinder findFont_ = findInstalledFont;
    std::filesystem::path ibmGlyphFolder_ = installedIbmGlyphFolder();
    // The masks made so far, kept while the view lives, and those of the art shown.
    std::vector<std::unique_ptr<ScreenGlyphs>> madeGlyphs_;
    // The masks of the font the art carries, made for the art shown.
    std::unique_ptr<ScreenGlyphs> ownGlyphs_;
    const ScreenGlyphs* screenGlyphs_ = nullptr;
    // Whether the charset lets the art be drawn in its screen font.
    bool artInScreenFont_ = false;
    // Holds references into art_ and screenGlyphs_: cleared whenever either changes.
    mutable std::optional<MaskCellPainter> screenCells_;

    BlinkClock blinkClock_;
    std::int64_t shownAtMs_ = 0;
    bool blinkShown_ = true;
    // For each of the art's looks, whether it blinks; empty when none does.
    std::vector<bool> blinkingLooks_;
    QTimer blinkTimer_;

    std::size_t topLine_ = 0;
    std::size_t leftColumn_ = 0;

    bool dragging_ = false;
    QPoint dragPoint_;
    QBasicTimer dragScrollTimer_;
    // Wheel units, scaled by the lines or columns a notch scrolls and gathered 120 to a line or
    // a column; and a touchpad's sideways pixels.
    WheelAccumulator verticalWheel_;
    WheelAccumulator horizontalWheel_;
    qreal horizontalPixels_ = 0;

    QMenu* contextMenu_ = nullptr;

    // Runs only while the document's lines are being looked for, or it was found cut short.
    QTimer indexTimer_;
    std::deque<WaitingKey> waitingKeys_;
    bool carryingOutKeys_ = false;
};

} // namespace vellumo
