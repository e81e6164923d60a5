#include "gui/TextView.h"

#include "support/UnicodeBytes.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <fstream>
#include <string>

using namespace Qt::StringLiterals;

using vellumo::Document;
using vellumo::TextView;
using Step = vellumo::TextView::ScrollStep;

Q_DECLARE_METATYPE(Step)

namespace {

Document numberedLines(int count, const std::string& prefix = "line ") {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += prefix + std::to_string(i) + "\r\n";
    }
    return Document::fromBytes(std::move(bytes));
}

// A view of a known size, shown so that it has a screen and a font.
struct ShownView {
    TextView view;
    ShownView() {
        view.resize(400, 200);
        view.show();
    }
};

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = {}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// Resident memory, in bytes, from /proc/self/status: the most since startNewPeak(), and now.
struct Resident {
    std::size_t peak = 0;
    std::size_t now = 0;
};

Resident resident() {
    std::ifstream status("/proc/self/status");
    std::string key;
    Resident figures;
    while (status >> key) {
        std::size_t kilobytes = 0;
        if (key == "VmHWM:" && status >> kilobytes) {
            figures.peak = kilobytes * 1024;
        } else if (key == "VmRSS:" && status >> kilobytes) {
            figures.now = kilobytes * 1024;
        }
    }
    return figures;
}

// Makes what is resident now the peak ("5" to clear_refs resets it).
void startNewPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The middle of a cell, in the view's coordinates.
QPoint cellCentre(const TextView& view, int row, int column) {
    const QSizeF cell = view.cellSize();
    return view.contentsRect().topLeft() +
           QPointF((column + 0.5) * cell.width(), (row + 0.5) * cell.height()).toPoint();
}

} // namespace

class TextViewTest : public QObject {
    Q_OBJECT

private slots:
    void copyGivesTheTextAsShown_data();
    void copyGivesTheTextAsShown();
    void contextMenuOffersCopyAndSelectAll();
    void mouseSelects();
    void draggingPastTheBottomScrolls();
    void keysMoveTheCaretAndScrollSideways_data();
    void keysMoveTheCaretAndScrollSideways();
    void scrollSteps_data();
    void scrollSteps();
    void wheelScrolls_data();
    void wheelScrolls();
    void loadGoesToTheTopAndSwitchKeepsThePlace();
    void longLinesAreNotCut();
    void longLineCostsNoMoreThanItsBytes_data();
    void longLineCostsNoMoreThanItsBytes();
    void stackedMarksAreOneCell();
    void copyingALongLineGivesAllOfIt_data();
    void copyingALongLineGivesAllOfIt();
    void charsetSwitchPutsTheCaretOnACharacterStart();
    void emptyViewTakesEverything();
    void oddFontSizesAreKeptAndDrawn_data();
    void oddFontSizesAreKeptAndDrawn();
    void doubleClickIsReported();
    void unicodeTextIsSelectedAndCopiedAsShown_data();
    void unicodeTextIsSelectedAndCopiedAsShown();
};

void TextViewTest::copyGivesTheTextAsShown_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+C") << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("Ctrl+Insert") << QKeySequence(Qt::CTRL | Qt::Key_Insert);
}

void TextViewTest::copyGivesTheTextAsShown() {
    QFETCH(QKeySequence, keys);
    TextView view;
    view.setDocument(Document::fromBytes("\x01 smile\r\n\xC9\xCD\xBB\r\n"));
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(&view, QKeySequence(Qt::CTRL | Qt::Key_A));
    QTest::keySequence(&view, keys);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("\u263A smile\n\u2554\u2550\u2557"));
}

void TextViewTest::contextMenuOffersCopyAndSelectAll() {
    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(Document::fromBytes("\xC9 one\ntwo"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&view, &event);
    auto* menu = view.findChild<QMenu*>();
    QVERIFY(menu);
    auto* copy = menu->findChild<QAction*>(QStringLiteral("copy"));
    auto* selectAll = menu->findChild<QAction*>(QStringLiteral("selectAll"));
    QVERIFY(copy && selectAll);
    QVERIFY(!copy->isEnabled());
    selectAll->trigger();
    menu->close();
    QCoreApplication::sendEvent(&view, &event);
    QVERIFY(copy->isEnabled());
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    menu->close();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\u2554 one\ntwo"));
}

void TextViewTest::mouseSelects() {
    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(Document::fromBytes("abcdefgh\nijklmnop\nqrstuvwx"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect area = view.contentsRect();

    // Press on the first line, drag to the second, release.
    // Press in the first line's third cell, drag to the second line's fifth, release: a
    // press in a cell's left half stands before its character.
    const QPoint from = cellCentre(view, 0, 2) - QPoint(1, 0);
    const QPoint to = cellCentre(view, 1, 4) - QPoint(1, 0);
    sendMouse(&view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCOMPARE(view.selectedText(), QStringLiteral("cdefgh\nijkl"));

    // Shift+click extends from the same anchor.
    sendMouse(&view, QEvent::MouseButtonPress, area.bottomRight(), Qt::LeftButton,
              Qt::ShiftModifier);
    sendMouse(&view, QEvent::MouseButtonRelease, area.bottomRight(), Qt::NoButton);
    QCOMPARE(view.selectedText(), QStringLiteral("cdefgh\nijklmnop\nqrstuvwx"));

    // A plain click drops the selection.
    sendMouse(&view, QEvent::MouseButtonPress, area.topLeft() + QPoint(1, 1), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, area.topLeft() + QPoint(1, 1), Qt::NoButton);
    QVERIFY(!view.hasSelection());
}

void TextViewTest::draggingPastTheBottomScrolls() {
    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(numberedLines(500));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect area = view.contentsRect();
    sendMouse(&view, QEvent::MouseButtonPress, area.topLeft() + QPoint(1, 1), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, QPoint(area.center().x(), area.bottom() + 40),
              Qt::LeftButton);
    const std::size_t firstTop = view.topLine();
    QTRY_VERIFY(view.topLine() > firstTop + 2);
    sendMouse(&view, QEvent::MouseButtonRelease, QPoint(area.center().x(), area.bottom() + 40),
              Qt::NoButton);
    const std::size_t stoppedAt = view.topLine();
    QTest::qWait(200);
    QCOMPARE(view.topLine(), stoppedAt);
    QVERIFY(view.selection().start == (vellumo::TextPosition{0, 0}));
    QVERIFY(view.selection().end.line >= stoppedAt);
}

void TextViewTest::keysMoveTheCaretAndScrollSideways_data() {
    QTest::addColumn<QList<int>>("keys"); // key codes; a negative code is pressed with Shift
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("caretIndex");
    QTest::addColumn<QString>("selected");

    QTest::newRow("End of a long line") << QList<int>{Qt::Key_End} << 0 << 300 << "";
    QTest::newRow("End then Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << 0 << "";
    QTest::newRow("Right") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 0 << 2 << "";
    QTest::newRow("Shift+Right selects")
        << QList<int>{-Qt::Key_Right, -Qt::Key_Right} << 0 << 2 << "\u2554\u2550";
    QTest::newRow("Left at the start stays") << QList<int>{Qt::Key_Left} << 0 << 0 << "";
    QTest::newRow("Down keeps the column")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down} << 1 << 3 << "";
    QTest::newRow("Down to a shorter line")
        << QList<int>{Qt::Key_End, Qt::Key_Down, Qt::Key_Down} << 2 << 5 << "";
    QTest::newRow("Right past the end goes down")
        << QList<int>{Qt::Key_Down, Qt::Key_End, Qt::Key_Right} << 2 << 0 << "";
    QTest::newRow("Shift+End on the second line")
        << QList<int>{Qt::Key_Down, -Qt::Key_End} << 1 << 4 << "abcd";
    QTest::newRow("Ctrl+End") << QList<int>{(Qt::CTRL | Qt::Key_End).toCombined()} << 2 << 5 << "";
    QTest::newRow("Page Down stops at the last line")
        << QList<int>{Qt::Key_PageDown} << 2 << 0 << "";
}

void TextViewTest::keysMoveTheCaretAndScrollSideways() {
    QFETCH(QList<int>, keys);
    QFETCH(int, caretLine);
    QFETCH(int, caretIndex);
    QFETCH(QString, selected);

    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(Document::fromBytes("\xC9\xCD" + std::string(298, 'x') + "\nabcd\nshort"));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    for (const int code : keys) {
        const int key = std::abs(code) & ~int(Qt::KeyboardModifierMask);
        Qt::KeyboardModifiers modifiers(std::abs(code) & int(Qt::KeyboardModifierMask));
        if (code < 0) {
            modifiers |= Qt::ShiftModifier;
        }
        QTest::keyClick(&view, Qt::Key(key), modifiers);
    }
    QCOMPARE(int(view.caret().line), caretLine);
    QCOMPARE(int(view.caret().index), caretIndex);
    QCOMPARE(view.selectedText(), selected);
    // The caret is always on screen: its column lies in the visible columns.
    const std::size_t caretColumn = view.caret().index; // one cell per character here
    QVERIFY(caretColumn >= view.leftColumn());
    QVERIFY(caretColumn < view.leftColumn() + view.visibleColumns());
    QVERIFY(view.caret().line >= view.topLine());
    QVERIFY(view.caret().line < view.topLine() + view.visibleRows());
}

void TextViewTest::scrollSteps_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("rowsBeforeEnd"); // -1: expect the top line given next
    QTest::addColumn<int>("top");

    QTest::newRow("line down") << QList<Step>{Step::LineDown} << -1 << 1;
    QTest::newRow("line up at the start") << QList<Step>{Step::LineUp} << -1 << 0;
    QTest::newRow("down and up") << QList<Step>{Step::LineDown, Step::LineDown, Step::LineUp} << -1
                                 << 1;
    QTest::newRow("page down and up") << QList<Step>{Step::PageDown, Step::PageUp} << -1 << 0;
    QTest::newRow("pages down stop at the last page") << QList<Step>(200, Step::PageDown) << 0 << 0;
    QTest::newRow("lines down stop at the last page")
        << QList<Step>(2000, Step::LineDown) << 0 << 0;
}

void TextViewTest::scrollSteps() {
    QFETCH(QList<Step>, steps);
    QFETCH(int, rowsBeforeEnd);
    QFETCH(int, top);

    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(numberedLines(1000));
    for (const Step step : steps) {
        view.scrollStep(step);
    }
    if (rowsBeforeEnd < 0) {
        QCOMPARE(int(view.topLine()), top);
    } else {
        QCOMPARE(view.topLine() + view.visibleRows(), std::size_t{1000});
    }
    if (steps.first() == Step::PageDown && steps.size() == 2) {
        QCOMPARE(int(view.topLine()), 0);
    }
}

void TextViewTest::wheelScrolls_data() {
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("sideways");

    QTest::newRow("one notch towards the user") << QPoint(0, -120) << QPoint() << 1 << 3 << false;
    QTest::newRow("two half notches") << QPoint(0, -60) << QPoint() << 2 << 3 << false;
    QTest::newRow("a third of a notch") << QPoint(0, -40) << QPoint() << 1 << 1 << false;
    QTest::newRow("a sixth of a notch") << QPoint(0, -20) << QPoint() << 1 << 0 << false;
    QTest::newRow("a notch away at the top") << QPoint(0, 120) << QPoint() << 1 << 0 << false;
    QTest::newRow("tilt to the right") << QPoint(-120, 0) << QPoint() << 1 << 0 << true;
    QTest::newRow("touchpad swipe") << QPoint(-120, 0) << QPoint(-200, 0) << 1 << 0 << true;
}

void TextViewTest::wheelScrolls() {
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixels);
    QFETCH(int, repeat);
    QFETCH(int, top);
    QFETCH(bool, sideways);

    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(numberedLines(100, std::string(500, '-')));
    for (int i = 0; i < repeat; ++i) {
        QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), pixels, angle,
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &wheel);
    }
    QCOMPARE(int(view.topLine()), top);
    QCOMPARE(view.leftColumn() > 0, sideways);
}

void TextViewTest::loadGoesToTheTopAndSwitchKeepsThePlace() {
    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(numberedLines(300));
    view.scrollStep(Step::PageDown);
    view.scrollStep(Step::LineDown);
    const std::size_t top = view.topLine();
    QVERIFY(top > 1);
    view.setCharset(0);
    QCOMPARE(view.topLine(), top);
    QCOMPARE(view.lineText(top), QStringLiteral("line %1").arg(top));
    view.setDocument(numberedLines(300, "other "));
    QCOMPARE(view.topLine(), std::size_t{0});
    QCOMPARE(view.caret(), vellumo::TextPosition{});
}

void TextViewTest::longLinesAreNotCut() {
    TextView view;
    view.setDocument(Document::fromBytes(std::string(5000, '\xDB') + "\nnext"));
    view.setCharset(204);
    view.setCharset(255);
    QCOMPARE(view.lineText(0), QString(5000, QChar(0x2588)));
    QCOMPARE(view.lineText(1), QStringLiteral("next"));
}

void TextViewTest::longLineCostsNoMoreThanItsBytes_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("other");
    QTest::newRow("code page 437 then Shift JIS") << 255 << 128;
    QTest::newRow("Shift JIS then code page 437") << 128 << 255;
    QTest::newRow("Big5 then Thai") << 136 << 222;
}

// A line of tens of megabytes is shown, scrolled to its end and switched to another charset
// without the view taking memory in proportion to it: only the columns on screen are decoded.
void TextViewTest::longLineCostsNoMoreThanItsBytes() {
    QFETCH(int, charset);
    QFETCH(int, other);
    constexpr std::size_t kLineBytes = std::size_t{32} << 20;
    std::string bytes(kLineBytes, 'A');
    for (std::size_t at = 1000; at + 2 < kLineBytes; at += 4099) {
        bytes.replace(at, 3, "\x82\xA0\t");
    }
    bytes.replace(kLineBytes - 3, 3, "xyz");
    bytes += "\r\nnext";
    Document document = Document::fromBytes(std::move(bytes));
    ShownView shown;
    TextView& view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    startNewPeak();
    const std::size_t before = resident().now;
    const auto growth = [&] { return resident().peak - before; };
    view.setCharset(vellumo::CharsetCode(charset));
    view.setDocument(std::move(document));
    view.setFocus();
    QVERIFY(!view.grab().isNull());
    QTest::keyClick(&view, Qt::Key_End);
    QVERIFY(!view.grab().isNull());
    QVERIFY2(growth() < kLineBytes / 4, qPrintable(QString::number(growth()) + u" bytes more"_s));
    QCOMPARE(view.caret().index, kLineBytes);
    QVERIFY(view.leftColumn() > kLineBytes / 2);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("yz"));
    view.setCharset(vellumo::CharsetCode(other));
    QVERIFY(!view.grab().isNull());
    QCOMPARE(view.caret().index, kLineBytes - 2);
    QTest::keyClick(&view, Qt::Key_Home);
    QVERIFY(!view.grab().isNull());
    QCOMPARE(view.leftColumn(), std::size_t{0});
    QVERIFY2(growth() < kLineBytes / 4, qPrintable(QString::number(growth()) + u" bytes more"_s));
}

// A letter under a hundred thousand vowel marks is one cell: drawn with a few of them, passed by
// one key press, copied with all of them.
void TextViewTest::stackedMarksAreOneCell() {
    ShownView shown;
    TextView& view = shown.view;
    view.setCharset(222);
    view.setDocument(Document::fromBytes("\xA1" + std::string(100000, '\xD4') + "B"));
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!view.grab().isNull());
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view.caret().index, std::size_t{100001});
    QCOMPARE(view.selectedText(), QStringLiteral("\u0E01") + QString(100000, QChar(0x0E34)));
    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(view.caret().index, std::size_t{100002});
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(view.caret().index, std::size_t{0});
}

void TextViewTest::copyingALongLineGivesAllOfIt_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("code page 437")
        << 255 << QByteArray("\xDB\xB1") << QStringLiteral("\u2588\u2592");
    QTest::newRow("Shift JIS") << 128 << QByteArray("\x82\xA0") << QStringLiteral("\u3042");
    QTest::newRow("Shift JIS bad pair") << 128 << QByteArray("\x82 ") << QStringLiteral("\uFFFD ");
}

// Copying decodes a piece at a time; the pieces join into the whole text, pairs unbroken.
void TextViewTest::copyingALongLineGivesAllOfIt() {
    QFETCH(int, charset);
    QFETCH(QByteArray, unit);
    QFETCH(QString, shown);
    constexpr int kUnits = 700000; // more than a megabyte
    std::string bytes = "x";
    QString expected = QStringLiteral("x");
    for (int i = 0; i < kUnits; ++i) {
        bytes.append(unit.constData(), static_cast<std::size_t>(unit.size()));
        expected += shown;
    }
    TextView view;
    view.setCharset(vellumo::CharsetCode(charset));
    view.setDocument(Document::fromBytes(bytes + "\nend"));
    view.selectAll();
    QCOMPARE(view.selectedText(), expected + QStringLiteral("\nend"));
    QCOMPARE(view.lineText(0), expected);
}

// Under another charset the caret's byte may fall inside a character: it goes to its start.
void TextViewTest::charsetSwitchPutsTheCaretOnACharacterStart() {
    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(Document::fromBytes("\x82\xA0\x82\xA0x"));
    view.setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&view, Qt::Key_Right);
    }
    QCOMPARE(view.caret().index, std::size_t{3});
    view.setCharset(128);
    QCOMPARE(view.caret().index, std::size_t{2});
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("\u3042"));
    view.setCharset(255);
    QCOMPARE(view.caret().index, std::size_t{4});
    QVERIFY(!view.hasSelection());
}

void TextViewTest::emptyViewTakesEverything() {
    ShownView shown;
    TextView& view = shown.view;
    view.setFocus();
    view.setCharset(204);
    for (const Step step : {Step::LineUp, Step::LineDown, Step::PageUp, Step::PageDown}) {
        view.scrollStep(step);
    }
    for (const auto key : {Qt::Key_Right, Qt::Key_End, Qt::Key_Down, Qt::Key_PageDown}) {
        QTest::keyClick(&view, key, Qt::ShiftModifier);
    }
    QTest::keySequence(&view, QKeySequence(Qt::CTRL | Qt::Key_A));
    QTest::keySequence(&view, QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(view.selectedText(), QString());
    QCOMPARE(view.topLine(), std::size_t{0});
    QVERIFY(!view.grab().isNull());
}

void TextViewTest::oddFontSizesAreKeptAndDrawn_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("negative") << -16;
    QTest::newRow("zero") << 0;
    QTest::newRow("huge") << 2147483647;
    QTest::newRow("smallest") << int(0x80000000);
}

void TextViewTest::oddFontSizesAreKeptAndDrawn() {
    QFETCH(int, size);
    ShownView shown;
    shown.view.setDocument(numberedLines(3));
    shown.view.setFontPointSize(size);
    QCOMPARE(shown.view.fontPointSize(), size);
    QVERIFY(!shown.view.grab().isNull());
    QVERIFY(shown.view.visibleRows() >= 1);
}

void TextViewTest::doubleClickIsReported() {
    ShownView shown;
    QSignalSpy spy(&shown.view, &TextView::doubleClicked);
    QTest::mouseDClick(&shown.view, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(spy.count(), 1);
}

void TextViewTest::unicodeTextIsSelectedAndCopiedAsShown_data() {
    QTest::addColumn<QByteArray>("file");
    const std::string text = "\xE2\x95\x94\xE6\xBC\xA2\xF0\x9F\x98\x80\r\nsecond";
    const auto bytes = [](const std::string& b) {
        return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
    };
    QTest::newRow("UTF-8") << bytes(text);
    QTest::newRow("UTF-8 with a mark") << bytes(vellumo::test::kUtf8Mark + text);
    QTest::newRow("UTF-16LE") << bytes(vellumo::test::kUtf16LeMark + vellumo::test::utf16Le(text));
    QTest::newRow("UTF-16BE") << bytes(vellumo::test::kUtf16BeMark + vellumo::test::utf16Be(text));
}

// The caret and the selection go by the bytes of a line in any form: whole characters are
// selected and copied, wide ones taking two cells.
void TextViewTest::unicodeTextIsSelectedAndCopiedAsShown() {
    QFETCH(QByteArray, file);
    ShownView shown;
    TextView& view = shown.view;
    view.setDocument(Document::fromFile(file.toStdString()));
    QVERIFY(view.showsUnicode());
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.lineText(0), QStringLiteral("\u2554\u6F22\U0001F600"));
    QTest::keySequence(&view, QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(view.selectedText(), QStringLiteral("\u2554\u6F22\U0001F600\nsecond"));

    // From the line's start, a press in the fourth cell stands before the character that
    // starts in the fourth: the wide one took the second and third.
    const QPoint from = cellCentre(view, 0, 0) - QPoint(1, 0);
    const QPoint to = cellCentre(view, 0, 3) - QPoint(1, 0);
    sendMouse(&view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    sendMouse(&view, QEvent::MouseButtonPress, to, Qt::LeftButton, Qt::ShiftModifier);
    sendMouse(&view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCOMPARE(view.selectedText(), QStringLiteral("\u2554\u6F22"));
}

QTEST_MAIN(TextViewTest)
#include "TextViewTest.moc"
