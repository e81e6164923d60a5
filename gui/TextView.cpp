#include "gui/TextView.h"

#include "core/ansi/VgaBlink.h"
#include "core/charsets/CodePage.h"
#include "core/charsets/SingleByteDecoder.h"
#include "core/charsets/UnicodeDecoder.h"
#include "gui/ErrorReport.h"
#include "gui/TextViewAccessible.h"
#include "gui/WheelTurn.h"
#include "render/ArtFont.h"
#include "render/ColorConversion.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

namespace vellumo {

namespace {

// Bytes decoded at a time when text is copied out: little scratch memory, few calls.
constexpr std::uint64_t kCopyPieceBytes = std::uint64_t{1} << 20;

constexpr const char* kNoMemoryToCopy = "Not enough memory to copy the selection";

constexpr int kDragScrollIntervalMs = 50;

// How often the view takes the lines a background index has found: often enough that the
// count is seen growing, rarely enough to cost nothing.
constexpr int kIndexPollIntervalMs = 40;

// A size the settings file may hold but the screen cannot show sensibly: draw it at a size
// that keeps the view usable and the drawing cheap, and keep the stored value unchanged.
int drawnPointSize(int points) {
    constexpr long long kDefault = 8;
    constexpr long long kLargest = 400;
    long long size = std::llabs(static_cast<long long>(points));
    if (size == 0) {
        size = kDefault;
    }
    return static_cast<int>(std::min(size, kLargest));
}

std::size_t minus(std::size_t value, std::size_t amount) {
    return value > amount ? value - amount : 0;
}

std::int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// More sets of glyph masks than the faces and charsets a run goes through; each is a few KB.
constexpr std::size_t kMostScreenGlyphs = 32;

// Screen fonts are drawn as their pixels are, so they are drawn at whole multiples of their
// size: their own at 8 points, the size the text font has by default.
constexpr double kPointsPerScreenFontZoom = 8.0;

// Art being read is read this many bytes at a time: a tenth of a millisecond for most art, and
// little enough that art which erases a tall screen over and over holds the window no longer
// than a few frames.
constexpr std::size_t kArtStepBytes = std::size_t{16} << 10;
// Art read before the first paint, at most: 4 MB, a few dozen milliseconds.
constexpr std::size_t kFirstScreenSteps = 256;
// How long the window lends itself to reading art between its events: well within a frame.
constexpr std::chrono::milliseconds kArtSlice{8};

} // namespace

TextView::TextView(QWidget* parent) : QFrame(parent), decoder_(makeLineDecoder(charset_)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
    installTextViewAccessibility();
    blinkClock_ = steadyMilliseconds;
    blinkTimer_.setSingleShot(true);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] {
        try {
            updateBlink();
        } catch (...) {
            reportFailure();
        }
    });
    // A zero wait: a slice whenever the events that came in meanwhile have been handled.
    artReadingTimer_.setInterval(0);
    connect(&artReadingTimer_, &QTimer::timeout, this, [this] {
        try {
            const auto start = std::chrono::steady_clock::now();
            readArtWhile([&] { return std::chrono::steady_clock::now() - start < kArtSlice; });
        } catch (...) {
            reportFailure();
        }
        emit artRead();
    });
    indexTimer_.setInterval(kIndexPollIntervalMs);
    connect(&indexTimer_, &QTimer::timeout, this, [this] {
        try {
            catchUpWithIndex();
        } catch (...) {
            reportFailure();
        }
    });
}

TextView::~TextView() = default;

void TextView::followIndex() {
    if (!art_ && (document_.indexing() || document_.shrunk())) {
        if (!indexTimer_.isActive()) {
            indexTimer_.start();
        }
    } else {
        indexTimer_.stop();
    }
}

void TextView::catchUpWithIndex() {
    if (art_) {
        return;
    }
    if (document_.shrunk()) {
        readWhatRemains();
    }
    const std::size_t shownBefore = textLines().lineCount();
    if (document_.catchUpWithIndex()) {
        // Lines found below the screen change nothing on it.
        if (shownBefore <= topLine_ + visibleRows()) {
            update();
        }
        emit linesAdded();
    }
    carryOutWaitingKeys();
    followIndex();
}

void TextView::readWhatRemains() {
    const TextPosition caret = caret_.caret();
    shownLines_.clear();
    document_.readWhatRemains();
    // The caret and the view stay where they were, as far as the text still goes.
    caret_.moveTo(caret, false);
    topLine_ = std::min(topLine_, maxTopLine());
    update();
    emit textChanged();
    emit caretChanged();
}

bool TextView::needsMoreLines(int key, Qt::KeyboardModifiers modifiers) const {
    if (art_ || !document_.indexing()) {
        return false;
    }
    modifiers &= ~Qt::KeypadModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const std::size_t known = textLines().lineCount();
    const std::size_t line = caret_.caret().line;
    switch (key) {
    case Qt::Key_A:
        return modifiers == Qt::ControlModifier;
    case Qt::Key_End:
        return control;
    case Qt::Key_PageDown:
        return line + visibleRows() >= known;
    case Qt::Key_Down:
        return line + 1 >= known;
    default:
        return false;
    }
}

void TextView::carryOutWaitingKeys() {
    while (!waitingKeys_.empty()) {
        const WaitingKey waiting = waitingKeys_.front();
        if (needsMoreLines(waiting.key, waiting.modifiers)) {
            return;
        }
        waitingKeys_.pop_front();
        QKeyEvent event(QEvent::KeyPress, waiting.key, waiting.modifiers);
        carryingOutKeys_ = true;
        keyPressEvent(&event);
        carryingOutKeys_ = false;
    }
}

void TextView::setDocument(Document document) {
    // Made first: should it fail, the view keeps what it showed.
    std::unique_ptr<LineDecoder> decoder =
        document.splitAsUnicode() ? std::make_unique<UnicodeDecoder>(document.unicodeForm())
                                  : makeLineDecoder(charset_);
    shownLines_.readFrom(documentLines_);
    document_ = std::move(document);
    screenCells_.reset();
    art_ = nullptr;
    ownArt_.reset();
    artReading_.reset();
    artReadingTimer_.stop();
    ownGlyphs_.reset();
    screenGlyphs_ = nullptr;
    blinkingLooks_.clear();
    chooseScreenGlyphs();
    waitingKeys_.clear();
    showFromTheTop(std::move(decoder));
    followIndex();
}

void TextView::showFromTheTop(std::unique_ptr<LineDecoder> decoder) {
    shownLines_.decodeWith(*decoder);
    decoder_ = std::move(decoder);
    topLine_ = 0;
    leftColumn_ = 0;
    caret_.reset();
    update();
    emit textChanged();
}

void TextView::setAnsiScreen(AnsiScreen screen) {
    setArtScreen(artScreenOf(AnsiArt{std::move(screen), std::nullopt}));
}

void TextView::setArtScreen(ArtScreen art) {
    // Made first: should it fail, the view keeps what it showed.
    std::unique_ptr<LineDecoder> decoder = decoderFor(charset_, &art);
    screenCells_.reset();
    ownArt_.emplace(std::move(art));
    showArt(*ownArt_, std::move(decoder));
    artReading_.reset();
    artReadingTimer_.stop();
}

void TextView::setArtReading(std::unique_ptr<AnsiArtReading> reading) {
    std::unique_ptr<LineDecoder> decoder = decoderFor(charset_, &reading->art());
    screenCells_.reset();
    showArt(reading->art(), std::move(decoder));
    artReading_ = std::move(reading);
    ownArt_.reset();
    // The first screen before the first paint: as many rows as the view could show on its
    // screen, laid out or not yet. A file that fills it late (its rows drawn far into it, or
    // not at all) is shown with what a few megabytes drew, and the rest follows.
    const QScreen* shownOn = screen();
    const auto screenRows = static_cast<std::size_t>(std::max(
        0.0, std::ceil((shownOn ? shownOn->availableGeometry().height() : 0) / cellHeight())));
    const std::size_t firstScreen = std::max(visibleRows(), screenRows);
    std::size_t steps = 0;
    try {
        readArtWhile(
            [&] { return art_->cells.height() <= firstScreen && ++steps <= kFirstScreenSteps; });
    } catch (...) {
        // What was read is shown all the same, and the window goes on with it.
        reportFailure();
    }
    if (artReading_) {
        artReadingTimer_.start();
    }
}

void TextView::showArt(const ArtScreen& art, std::unique_ptr<LineDecoder> decoder) {
    shownLines_.readFrom(ansiRows_);
    ownGlyphs_.reset();
    screenGlyphs_ = nullptr;
    art_ = &art;
    blinkingLooks_.clear();
    findBlinkingLooks(0);
    document_ = Document();
    shownAtMs_ = blinkClock_();
    blinkShown_ = true;
    chooseScreenGlyphs();
    waitingKeys_.clear();
    showFromTheTop(std::move(decoder));
    followIndex();
}

void TextView::findBlinkingLooks(std::size_t firstLook) {
    // The looks that blink, found once: art has few looks, and a row in view is then told to
    // blink by its looks alone.
    if (art_->iceColors) {
        return;
    }
    const AnsiScreen& cells = art_->cells;
    for (std::size_t look = firstLook; look < cells.lookCount(); ++look) {
        if (cells.look(static_cast<AnsiScreen::LookId>(look)).blink) {
            blinkingLooks_.resize(cells.lookCount());
            blinkingLooks_[look] = true;
        }
    }
}

void TextView::readArtWhile(const std::function<bool()>& goOn) {
    if (!artReading_) {
        return;
    }
    const std::size_t oldHeight = art_->cells.height();
    const std::size_t oldLooks = art_->cells.lookCount();
    AnsiScreen::RowRange changed;
    bool done = false;
    try {
        while (!done && goOn()) {
            const AnsiArtReading::Step step = artReading_->readMore(kArtStepBytes);
            if (!step.changedRows.empty()) {
                changed = changed.empty()
                              ? step.changedRows
                              : AnsiScreen::RowRange{std::min(changed.from, step.changedRows.from),
                                                     std::max(changed.to, step.changedRows.to)};
            }
            done = step.done;
        }
    } catch (...) {
        // The file could not be read on: what was read of it stays shown.
        showReadRows({0, std::max(oldHeight, art_->cells.height())}, oldHeight, oldLooks);
        finishArtReading();
        throw;
    }
    showReadRows(changed, oldHeight, oldLooks);
    if (done) {
        finishArtReading();
    }
}

void TextView::showReadRows(AnsiScreen::RowRange changed, std::size_t oldHeight,
                            std::size_t oldLooks) {
    const bool blinked = !blinkingLooks_.empty();
    findBlinkingLooks(oldLooks);
    if (!blinked && !blinkingLooks_.empty()) {
        scheduleBlink();
    }
    if (changed.empty()) {
        return;
    }
    const AnsiScreen& cells = art_->cells;
    if (changed.from < oldHeight) {
        // Rows already there were drawn over: what was decoded of them is stale.
        shownLines_.clear();
        // The selection is read within the rows there are, but the caret must stand in them.
        const TextSelection selected = selection();
        const bool caretGone = caret().line >= cells.height();
        const auto touched = [&](std::size_t line) {
            return line >= changed.from && line < changed.to;
        };
        const bool multiByte =
            charset_ != kOemCharset && isDoubleByteCodePage(codePageOf(charset_));
        if (caretGone) {
            // The art cleared its screen under the caret.
            caret_.reset();
            emit caretChanged();
        } else if (multiByte && (touched(selected.start.line) || touched(selected.end.line))) {
            caret_.settleOnCharacterStart();
            emit caretChanged();
        }
        if (cells.height() < oldHeight) {
            topLine_ = std::min(topLine_, maxTopLine());
        }
    }
    // The rows in view that changed, and those that went.
    const std::size_t viewEnd = topLine_ + visibleRows() + 1;
    const std::size_t from = std::max(changed.from, topLine_);
    const std::size_t to = std::min(changed.to, viewEnd);
    if (from < to) {
        const QRect area = contentsRect();
        const qreal top = static_cast<qreal>(from - topLine_) * cellHeight();
        const qreal height = static_cast<qreal>(to - from) * cellHeight();
        update(QRectF(area.left(), area.top() + top, area.width(), height)
                   .toAlignedRect()
                   .intersected(area));
    }
    emit textChanged();
}

void TextView::finishArtReading() {
    artReadingTimer_.stop();
    if (!artReading_) {
        return;
    }
    // The painters and the decoded lines point into the art, which moves.
    screenCells_.reset();
    shownLines_.clear();
    ownArt_.emplace(artReading_->takeArt());
    art_ = &*ownArt_;
    artReading_.reset();
}

std::unique_ptr<LineDecoder> TextView::decoderFor(CharsetCode code, const ArtScreen* art) const {
    if (art != nullptr && code == kOemCharset) {
        return std::make_unique<SingleByteDecoder>(screenCharactersOf(art->font.codePage));
    }
    return makeLineDecoder(code);
}

std::optional<std::array<char32_t, 256>> TextView::artCharacters() const {
    // The font has no picture for a control character, nor for a byte that is no character
    // alone: those cells show only their background. A double-byte charset is drawn as text.
    if (charset_ != kOemCharset && isDoubleByteCodePage(codePageOf(charset_))) {
        return std::nullopt;
    }
    return artCharactersIn(charset_, art_->font.codePage);
}

void TextView::chooseScreenGlyphs() {
    screenCells_.reset();
    std::optional<std::array<char32_t, 256>> characters;
    if (art_) {
        characters = artCharacters();
    }
    artInScreenFont_ = characters.has_value();
    if (!characters) {
        scheduleBlink();
        return;
    }
    // A font the art carries draws its bytes as they are, whatever the charset.
    if (!art_->embeddedFont.empty()) {
        if (!ownGlyphs_) {
            std::string problem;
            ownGlyphs_ = std::make_unique<ScreenGlyphs>(ScreenGlyphs{
                art_->font.face, *characters,
                artScreenMasks(*art_, *characters, problem, findFont_, ibmGlyphFolder_), problem});
        }
        screenGlyphs_ = ownGlyphs_.get();
        scheduleBlink();
        return;
    }
    const FontFace face = art_->font.face;
    const auto made = std::find_if(
        madeGlyphs_.begin(), madeGlyphs_.end(), [&](const std::unique_ptr<ScreenGlyphs>& glyphs) {
            return glyphs->face == face && glyphs->characters == *characters;
        });
    if (made != madeGlyphs_.end()) {
        screenGlyphs_ = made->get();
    } else {
        if (madeGlyphs_.size() >= kMostScreenGlyphs) {
            madeGlyphs_.clear();
        }
        std::string problem;
        std::optional<GlyphMasks> masks =
            screenFontMasks(face, *characters, problem, findFont_, ibmGlyphFolder_);
        madeGlyphs_.push_back(std::make_unique<ScreenGlyphs>(
            ScreenGlyphs{face, *characters, std::move(masks), std::move(problem)}));
        screenGlyphs_ = madeGlyphs_.back().get();
    }
    scheduleBlink();
}

QString TextView::screenFontProblem() const {
    if (!art_ || !artInScreenFont_ || !screenGlyphs_ || screenGlyphs_->masks) {
        return {};
    }
    return QString::fromStdString(screenGlyphs_->problem);
}

QString TextView::screenFontNote() const {
    if (!art_ || !artInScreenFont_ || !screenGlyphs_ || !screenGlyphs_->masks) {
        return {};
    }
    return QString::fromStdString(screenGlyphs_->problem);
}

void TextView::setFontFinder(FontFinder find) {
    findFont_ = std::move(find);
    screenCells_.reset();
    screenGlyphs_ = nullptr;
    madeGlyphs_.clear();
    chooseScreenGlyphs();
    update();
}

void TextView::setIbmGlyphFolder(std::filesystem::path folder) {
    ibmGlyphFolder_ = std::move(folder);
    screenCells_.reset();
    screenGlyphs_ = nullptr;
    madeGlyphs_.clear();
    chooseScreenGlyphs();
    update();
}

int TextView::artZoom() const {
    const long zoom = std::lround(shownPointSize() / kPointsPerScreenFontZoom);
    return std::max(1, static_cast<int>(zoom));
}

int TextView::deviceZoom() const {
    return std::max(1, static_cast<int>(std::lround(artZoom() * devicePixelRatioF())));
}

const MaskCellPainter* TextView::screenCellPainter() const {
    if (!art_ || !artInScreenFont_ || !screenGlyphs_ || !screenGlyphs_->masks) {
        return nullptr;
    }
    const int zoom = deviceZoom();
    if (!screenCells_ || screenCells_->scale() != zoom) {
        screenCells_.emplace(*art_, *screenGlyphs_->masks, zoom);
    }
    return &*screenCells_;
}

void TextView::setBlinkClock(BlinkClock clock) {
    blinkClock_ = std::move(clock);
    if (art_) {
        shownAtMs_ = blinkClock_();
        blinkShown_ = true;
        scheduleBlink();
        update();
    }
}

std::optional<int> TextView::blinkTimerInterval() const {
    if (!blinkTimer_.isActive()) {
        return std::nullopt;
    }
    return blinkTimer_.interval();
}

void TextView::updateBlink() {
    scheduleBlink();
}

void TextView::scheduleBlink() {
    if (blinkingLooks_.empty() || screenCellPainter() == nullptr) {
        blinkTimer_.stop();
        blinkShown_ = true;
        return;
    }
    const std::int64_t elapsed = blinkClock_() - shownAtMs_;
    const BlinkPhase phase = vgaBlinkPhase(elapsed);
    if (phase.visible != blinkShown_) {
        blinkShown_ = phase.visible;
        updateBlinkingRows();
    }
    blinkTimer_.start(static_cast<int>(std::max<std::int64_t>(0, phase.nextChangeMs - elapsed)));
}

void TextView::updateBlinkingRows() {
    const AnsiScreen& cells = art_->cells;
    const QRect area = contentsRect();
    const std::size_t end = std::min(cells.height(), topLine_ + visibleRows() + 1);
    for (std::size_t row = topLine_; row < end; ++row) {
        const auto looks = cells.rowLooks(row);
        const bool blinks = std::any_of(looks.begin(), looks.end(), [&](AnsiScreen::LookId look) {
            return look < blinkingLooks_.size() && blinkingLooks_[look];
        });
        if (blinks) {
            const qreal top = static_cast<qreal>(row - topLine_) * cellHeight();
            update(QRectF(area.left(), area.top() + top, area.width(), cellHeight())
                       .toAlignedRect()
                       .intersected(area));
        }
    }
}

void TextView::setCharset(CharsetCode code) try {
    std::unique_ptr<LineDecoder> decoder = decoderFor(code, art_);
    charset_ = code;
    if (document_.splitAsUnicode()) {
        showSplit(false, std::move(decoder));
        return;
    }
    shownLines_.decodeWith(*decoder);
    decoder_ = std::move(decoder);
    chooseScreenGlyphs();
    caret_.settleOnCharacterStart();
    update();
    emit textChanged();
} catch (...) {
    reportFailure();
}

void TextView::showUnicode() try {
    if (art_) {
        return;
    }
    showSplit(true, std::make_unique<UnicodeDecoder>(document_.unicodeForm()));
} catch (...) {
    reportFailure();
}

void TextView::showSplit(bool asUnicode, std::unique_ptr<LineDecoder> decoder) {
    shownLines_.clear();
    // Keys typed for the lines as they were split go with them: the caret goes to the top.
    waitingKeys_.clear();
    document_.splitLines(asUnicode);
    followIndex();
    shownLines_.decodeWith(*decoder);
    decoder_ = std::move(decoder);
    // The lines may be others now: the place in them is not kept, only how far down the view
    // was, as far as there are lines.
    topLine_ = std::min(topLine_, maxTopLine());
    caret_.reset();
    update();
    emit textChanged();
}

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

void TextView::reportFailure() const noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        report("Not enough memory");
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("Unknown error");
    }
}

void TextView::report(const char* text) const noexcept {
    try {
        reportError(window(), text);
    } catch (...) {
        // Not even the report could be shown; the program goes on all the same.
    }
}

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
    if (const MaskCellPainter* cells = screenCellPainter()) {
        return cells->cellWidth() * cells->scale() / devicePixelRatioF();
    }
    return painter().grid().logicalCellWidth();
}

qreal TextView::cellHeight() const {
    if (const MaskCellPainter* cells = screenCellPainter()) {
        return cells->cellHeight() * cells->scale() / devicePixelRatioF();
    }
    return painter().grid().logicalCellHeight();
}

std::size_t TextView::visibleRows() const {
    const auto rows = static_cast<long long>(std::floor(contentsRect().height() / cellHeight()));
    return static_cast<std::size_t>(std::max(1LL, rows));
}

std::size_t TextView::visibleColumns() const {
    const auto columns = static_cast<long long>(std::floor(contentsRect().width() / cellWidth()));
    return static_cast<std::size_t>(std::max(1LL, columns));
}

std::size_t TextView::columnsOnScreen() const {
    const auto columns = static_cast<long long>(std::ceil(contentsRect().width() / cellWidth()));
    return static_cast<std::size_t>(std::max(1LL, columns + 1));
}

std::size_t TextView::maxTopLine() const {
    return minus(textLines().lineCount(), visibleRows());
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

void TextView::scrollHorizontally(long long columns) {
    if (columns < 0) {
        scrollTo(topLine_, minus(leftColumn_, static_cast<std::size_t>(-columns)));
        return;
    }
    // Only as far as the widest line on screen reaches; the file's widest line is not known
    // without decoding all of it.
    std::size_t widest = 0;
    const std::size_t end = std::min(textLines().lineCount(), topLine_ + visibleRows() + 1);
    for (std::size_t line = topLine_; line < end; ++line) {
        widest = std::max<std::size_t>(widest, shownLines_.columns(line).end().column);
    }
    const std::size_t limit = std::max(leftColumn_, minus(widest + 1, visibleColumns()));
    scrollTo(topLine_, std::min(leftColumn_ + static_cast<std::size_t>(columns), limit));
}

TextPosition TextView::positionAt(const QPoint& point) const {
    if (textLines().empty()) {
        return {};
    }
    const QRect area = contentsRect();
    const auto row = static_cast<long long>(std::floor((point.y() - area.top()) / cellHeight()));
    const long long line = std::clamp(static_cast<long long>(topLine_) + row, 0LL,
                                      static_cast<long long>(textLines().lineCount()) - 1);
    const qreal column = std::max<qreal>(0, (point.x() - area.left()) / cellWidth() +
                                                static_cast<qreal>(leftColumn_));
    return caret_.nearestStop(static_cast<std::size_t>(line), column);
}

void TextView::caretMoved() {
    ensureCaretVisible();
    update();
    emit caretChanged();
}

void TextView::ensureCaretVisible() {
    const std::size_t rows = visibleRows();
    const TextPosition caret = caret_.caret();
    std::size_t top = topLine_;
    if (caret.line < top) {
        top = caret.line;
    } else if (caret.line >= top + rows) {
        top = caret.line - rows + 1;
    }
    const std::size_t column = caret_.caretColumn();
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

void TextView::selectAll() {
    if (!carryingOutKeys_ &&
        (!waitingKeys_.empty() || needsMoreLines(Qt::Key_A, Qt::ControlModifier))) {
        waitingKeys_.push_back({Qt::Key_A, Qt::ControlModifier});
        followIndex();
        return;
    }
    caret_.selectAll();
    update();
    emit caretChanged();
}

void TextView::select(TextPosition anchor, TextPosition caret) {
    caret_.moveTo(anchor, false);
    caret_.moveTo(caret, true);
    caretMoved();
}

void TextView::appendText(std::size_t line, std::uint64_t from, std::uint64_t to,
                          QString& out) const {
    const std::string_view bytes = textLines().line(line);
    std::u16string piece;
    LinePlace at{from, 0};
    while (at.byte < to) {
        // Pieces end where characters start: `to` is one, and a character never straddles it.
        const LinePlace next =
            decoder_->advance(bytes, at, {std::min(to, at.byte + kCopyPieceBytes), kNoLimit});
        piece.clear();
        decoder_->appendUtf16(bytes.substr(at.byte, next.byte - at.byte), piece);
        out.append(reinterpret_cast<const QChar*>(piece.data()),
                   static_cast<qsizetype>(piece.size()));
        at = next;
    }
}

QString TextView::lineText(std::size_t line) const {
    QString text;
    if (line < textLines().lineCount()) {
        const std::size_t size = textLines().line(line).size();
        // One UTF-16 unit a byte is all a single-byte code page needs and more than most
        // double-byte text does.
        text.reserve(static_cast<qsizetype>(size));
        appendText(line, 0, size, text);
    }
    return text;
}

QString TextView::selectedText() const {
    const TextSelection range = selection();
    QString result;
    if (range.empty()) {
        return result;
    }
    std::size_t bytes = 0;
    for (std::size_t line = range.start.line; line <= range.end.line; ++line) {
        bytes += (line == range.end.line ? range.end.index : textLines().line(line).size()) + 1;
    }
    result.reserve(static_cast<qsizetype>(bytes - range.start.index));
    for (std::size_t line = range.start.line; line <= range.end.line; ++line) {
        const std::size_t from = line == range.start.line ? range.start.index : 0;
        const std::size_t to = copiedEnd(
            line, line == range.end.line ? range.end.index : textLines().line(line).size());
        if (from < to) {
            appendText(line, from, to, result);
        }
        if (line != range.end.line) {
            result += QLatin1Char('\n');
        }
    }
    return result;
}

std::size_t TextView::copiedEnd(std::size_t line, std::size_t end) const {
    if (!art_) {
        return end;
    }
    // Blanks are never the second byte of a double-byte character, so the byte after the last
    // one that is not a blank starts a character.
    const std::string_view row = textLines().line(line).substr(0, end);
    const std::size_t last = row.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : last + 1;
}

void TextView::copy() const {
    try {
        if (hasSelection()) {
            QGuiApplication::clipboard()->setText(selectedText());
        }
    } catch (const std::bad_alloc&) {
        report(kNoMemoryToCopy);
    } catch (const std::exception& error) {
        report(error.what());
    }
}

void TextView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    const QRect exposed = event->rect().intersected(area).translated(-area.topLeft());
    if (exposed.isEmpty()) {
        return;
    }
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    try {
        paintText(painter, exposed);
    } catch (const std::exception& error) {
        // Whatever failed, the view shows that it did rather than ending the program.
        try {
            painter.fillRect(exposed, colorFromRef(backgroundColor_));
            painter.setPen(colorFromRef(textColor_));
            painter.drawText(
                QRect(QPoint(0, 0), area.size()), Qt::AlignCenter | Qt::TextWordWrap,
                tr("The text cannot be shown: %1").arg(QString::fromUtf8(error.what())));
        } catch (...) {
        }
    }
    // Lines drawn from pages another program cut from the file showed as zeros: read what
    // remains at the next turn of the timer.
    if (document_.shrunk()) {
        followIndex();
    }
}

void TextView::paintText(QPainter& painter, const QRect& exposed) {
    const ArtPainter& art = this->painter();
    QColor caretColor = art.style().foreground;
    {
        // The painters hold on to the lines they are handed until they are done.
        const ShownLineCache::Hold hold(shownLines_);
        const std::uint64_t from = leftColumn_;
        const std::uint64_t to = from + columnsOnScreen();
        const LineSource lines = [&](std::size_t line) -> const DecodedLine& {
            try {
                return shownLines_.stretch(line, from, to);
            } catch (const std::bad_alloc&) {
                return shownLines_.unshown("not enough memory", from);
            } catch (const std::exception& error) {
                return shownLines_.unshown(error.what(), from);
            }
        };
        if (const MaskCellPainter* cells = screenCellPainter()) {
            paintScreenCells(painter, exposed, *cells);
            caretColor = ansiCaretColor();
        } else if (art_) {
            ansiPainter_.paint(painter, art, exposed, art_->cells, lines, topLine_, leftColumn_,
                               selection());
            caretColor = ansiCaretColor();
        } else {
            art.paint(painter, exposed, lines, textLines().lineCount(), topLine_, leftColumn_,
                      selection());
        }
    }

    if (hasFocus()) {
        const TextPosition caret = caret_.caret();
        const std::size_t column = caret_.caretColumn();
        if (caret.line >= topLine_ && column >= leftColumn_) {
            const qreal x = static_cast<qreal>(column - leftColumn_) * cellWidth();
            const qreal y = static_cast<qreal>(caret.line - topLine_) * cellHeight();
            painter.fillRect(QRectF(x, y, 1.0, cellHeight()), caretColor);
        }
    }
}

void TextView::paintScreenCells(QPainter& painter, const QRect& exposed,
                                const MaskCellPainter& cells) {
    screenCells_->showBlinkingGlyphs(blinkShown_);
    const qreal ratio = devicePixelRatioF();
    const int cellWidth = cells.cellWidth() * cells.scale();
    const int cellHeight = cells.cellHeight() * cells.scale();
    // The rows of cells that touch the exposed area, each drawn across the whole view.
    const auto firstRow =
        static_cast<std::size_t>(std::max(0.0, std::floor(exposed.top() * ratio / cellHeight)));
    const auto endRow =
        static_cast<std::size_t>(std::ceil((exposed.bottom() + 1) * ratio / cellHeight));
    const std::size_t columns = columnsOnScreen();
    if (endRow <= firstRow) {
        return;
    }
    QImage picture(static_cast<int>(columns) * cellWidth,
                   static_cast<int>(endRow - firstRow) * cellHeight, QImage::Format_RGB32);
    if (picture.isNull()) {
        throw std::bad_alloc();
    }
    const TextSelection range = selection();
    const AnsiScreen& screen = art_->cells;
    for (int y = 0; y < picture.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const std::uint64_t deviceRow =
            (topLine_ + firstRow) * static_cast<std::uint64_t>(cellHeight) +
            static_cast<std::uint64_t>(y);
        cells.paintRow(out, leftColumn_, columns, deviceRow / static_cast<unsigned>(cells.scale()));
        // Selected cells show their colours' complements, which differ from the colours in
        // every channel.
        const std::size_t row = deviceRow / static_cast<unsigned>(cellHeight);
        if (range.empty() || row < range.start.line || row > range.end.line ||
            row >= screen.height()) {
            continue;
        }
        const std::size_t from =
            std::max<std::size_t>(leftColumn_, row == range.start.line ? range.start.index : 0);
        const std::size_t to =
            std::min({leftColumn_ + columns, screen.rowBytes(row).size(),
                      row == range.end.line ? range.end.index : screen.rowBytes(row).size()});
        for (std::size_t cell = from; cell < to; ++cell) {
            QRgb* pixel = out + (cell - leftColumn_) * static_cast<std::size_t>(cellWidth);
            for (int x = 0; x < cellWidth; ++x) {
                pixel[x] ^= 0x00FFFFFFU;
            }
        }
    }
    picture.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, static_cast<qreal>(firstRow) * cellHeight / ratio), picture);
}

QColor TextView::ansiCaretColor() const {
    // Over the background of the cell it stands in (or the black past a row's end), so that
    // it shows on any art.
    const TextPosition caret = caret_.caret();
    QColor under = Qt::black;
    if (caret.line < art_->cells.height() && caret.index < art_->cells.width()) {
        const AnsiCell cell = art_->cells.cell(caret.line, caret.index);
        under = shownColor(cell.look.background);
    }
    return selectedColor(under);
}

void TextView::resizeEvent(QResizeEvent* event) try {
    QFrame::resizeEvent(event);
    update();
} catch (...) {
    reportFailure();
}

void TextView::keyPressEvent(QKeyEvent* event) try {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // A key that needs lines not found yet waits for them, and the view's keys typed after it
    // wait behind it, so that they are carried out in the order typed.
    if (!carryingOutKeys_ && !art_ &&
        (!waitingKeys_.empty() || needsMoreLines(event->key(), modifiers))) {
        switch (event->key()) {
        case Qt::Key_A:
        case Qt::Key_C:
        case Qt::Key_Insert:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            waitingKeys_.push_back({event->key(), modifiers});
            followIndex();
            event->accept();
            return;
        default:
            break;
        }
    }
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
    if (textLines().empty()) {
        QFrame::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        caret_.moveLeft(extend);
        break;
    case Qt::Key_Right:
        caret_.moveRight(extend);
        break;
    case Qt::Key_Home:
        if (control) {
            caret_.moveToTextStart(extend);
        } else {
            caret_.moveToLineStart(extend);
        }
        break;
    case Qt::Key_End:
        if (control) {
            caret_.moveToTextEnd(extend);
        } else {
            caret_.moveToLineEnd(extend);
        }
        break;
    case Qt::Key_Up:
        caret_.moveLines(-1, extend);
        break;
    case Qt::Key_Down:
        caret_.moveLines(1, extend);
        break;
    case Qt::Key_PageUp:
        if (!ownerScrollsVertically_) {
            scrollStep(ScrollStep::PageUp);
        }
        caret_.moveLines(-static_cast<long long>(visibleRows()), extend);
        break;
    case Qt::Key_PageDown:
        if (!ownerScrollsVertically_) {
            scrollStep(ScrollStep::PageDown);
        }
        caret_.moveLines(static_cast<long long>(visibleRows()), extend);
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    caretMoved();
    event->accept();
} catch (...) {
    reportFailure();
}

void TextView::mousePressEvent(QMouseEvent* event) try {
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    caret_.moveTo(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    caretMoved();
    dragging_ = true;
    dragPoint_ = event->position().toPoint();
} catch (...) {
    reportFailure();
}

void TextView::dragTo(const QPoint& point) {
    const QRect area = contentsRect();
    const QPoint inside(std::clamp(point.x(), area.left(), area.right()),
                        std::clamp(point.y(), area.top(), area.bottom()));
    caret_.moveTo(positionAt(inside), true);
    caretMoved();
}

void TextView::mouseMoveEvent(QMouseEvent* event) try {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    dragPoint_ = event->position().toPoint();
    if (contentsRect().contains(dragPoint_)) {
        dragScrollTimer_.stop();
    } else if (!dragScrollTimer_.isActive()) {
        dragScrollTimer_.start(kDragScrollIntervalMs, this);
    }
    dragTo(dragPoint_);
} catch (...) {
    reportFailure();
}

void TextView::mouseReleaseEvent(QMouseEvent* event) try {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        dragScrollTimer_.stop();
    }
    QFrame::mouseReleaseEvent(event);
} catch (...) {
    reportFailure();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) try {
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    dragging_ = false;
    dragScrollTimer_.stop();
    emit doubleClicked();
} catch (...) {
    reportFailure();
}

void TextView::timerEvent(QTimerEvent* event) try {
    if (event->timerId() != dragScrollTimer_.timerId()) {
        QFrame::timerEvent(event);
        return;
    }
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
    dragTo(dragPoint_);
} catch (...) {
    reportFailure();
}

void TextView::wheelEvent(QWheelEvent* event) try {
    auto [angle, pixels] = wheelTurnAsMade(*event);
    if (ownerScrollsVertically_) {
        // The window has scrolled for the vertical part, whatever keys were held.
        angle.setY(0);
        pixels.setY(0);
    } else if ((event->modifiers() & Qt::ShiftModifier) && angle.x() == 0) {
        // Shift turns the ordinary wheel sideways, as elsewhere on the desktop.
        angle = {angle.y(), 0};
        pixels = {pixels.y(), 0};
    }
    const int linesPerNotch = std::max(1, QApplication::wheelScrollLines());

    // A notch scrolls the desktop's lines per notch: the units, scaled by that, are gathered
    // 120 to a line, so that a touchpad's small steps add up exactly as notches do.
    if (angle.y() != 0) {
        const int lines = verticalWheel_.add(angle.y() * linesPerNotch);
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
        columns = static_cast<long long>(horizontalPixels_ / cellWidth());
        horizontalPixels_ -= static_cast<qreal>(columns) * cellWidth();
    } else if (angle.x() != 0) {
        columns = horizontalWheel_.add(angle.x() * linesPerNotch * 2);
    }
    if (columns != 0) {
        // Moving the content right (positive) shows what lies to the left.
        scrollHorizontally(-columns);
    }
    event->accept();
} catch (...) {
    reportFailure();
}

void TextView::contextMenuEvent(QContextMenuEvent* event) try {
    if (!contextMenu_) {
        contextMenu_ = new QMenu(this);
        auto* copyAction = contextMenu_->addAction(tr("&Copy"), this, &TextView::copy);
        copyAction->setObjectName(QStringLiteral("copy"));
        auto* selectAllAction =
            contextMenu_->addAction(tr("Select &All"), this, &TextView::selectAll);
        selectAllAction->setObjectName(QStringLiteral("selectAll"));
    }
    const auto actions = contextMenu_->actions();
    actions.at(0)->setEnabled(hasSelection());
    actions.at(1)->setEnabled(!textLines().empty());
    contextMenu_->popup(event->globalPos());
} catch (...) {
    reportFailure();
}

void TextView::focusInEvent(QFocusEvent* event) try {
    QFrame::focusInEvent(event);
    update();
} catch (...) {
    reportFailure();
}

void TextView::focusOutEvent(QFocusEvent* event) try {
    QFrame::focusOutEvent(event);
    update();
} catch (...) {
    reportFailure();
}

void TextView::changeEvent(QEvent* event) try {
    QFrame::changeEvent(event);
    // Stored system colors follow the palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        dropPainter();
    }
} catch (...) {
    reportFailure();
}

} // namespace vellumo
