/*
 * Checks TextViewAccessible, the accessibility interface of TextView. Its text is the document
 * decoded in the view's charset, with every line break as "\n". Offsets count UTF-16 code units
 * and map onto the view's caret and selection positions. The tests also cover boundary queries,
 * answers capped at kLongestAnswer, long texts counted in slices while events run, and the events
 * raised on load, on a charset switch and on caret and selection moves. ReadView shows a view with
 * a document and fetches its interfaces, while QTestAccessibility records every event sent. init
 * and cleanup drop the recorded events, and tests also drop them before a step whose events they
 * check. SmallCountingSlices lowers the counting bounds for its lifetime so that modest files need
 * many slices.
 */
#include "gui/TextViewAccessible.h"

#include "core/ansi/AnsiInterpreter.h"
#include "core/ansi/ArtScreen.h"
#include "core/fonts/SauceFontName.h"
#include "gui/TextView.h"

#include <QAccessible>
#include <QTest>
#include <QTestAccessibility>
#include <QtGui/private/qguiapplication_p.h>
#include <climits>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <string>

using namespace Qt::StringLiterals;

using vellumo::CharsetCode;
using vellumo::Document;
using vellumo::TextPosition;
using vellumo::TextView;
using vellumo::TextViewAccessible;

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)
Q_DECLARE_METATYPE(TextPosition)

namespace {

// Charset codes passed to TextView::setCharset.
constexpr CharsetCode kDos = 255;
constexpr CharsetCode kShiftJis = 128;
constexpr CharsetCode kCyrillic = 204;
constexpr CharsetCode kThai = 222;

// QTestAccessibility keeps a copy of every event it is sent, and clearEvents() drops them
// without deleting them.
void forgetEvents() {
    // The events are deleted before the list is cleared; clearing alone would leak them.
    qDeleteAll(QTestAccessibility::events());
    QTestAccessibility::clearEvents();
}

// Counting bounds small enough for a test's text to be counted in many slices, for as long as
// it lives.
struct SmallCountingSlices {
    // Both counting bounds are set for the object's lifetime and reset with {} in the destructor.
    // Copying is deleted so each object resets them exactly once.
    SmallCountingSlices() { TextViewAccessible::setCounting({8 * 1024, 2 * 1024}); }
    ~SmallCountingSlices() { TextViewAccessible::setCounting({}); }
    SmallCountingSlices(const SmallCountingSlices&) = delete;
    SmallCountingSlices& operator=(const SmallCountingSlices&) = delete;
};

Document documentOf(const QByteArray& bytes) {
    return Document::fromBytes(bytes.toStdString());
}

// A view as assistive technology finds it: shown, with a document and a charset.
struct ReadView {
    TextView view;
    QAccessibleInterface* accessible = nullptr;
    QAccessibleTextInterface* text = nullptr;

    explicit ReadView(const QByteArray& bytes, CharsetCode charset = kDos) {
        // Sized and shown before the document is set, so that geometry queries such as
        // characterRect and offsetAtPoint have a laid-out view.
        view.resize(400, 200);
        view.show();
        view.setCharset(charset);
        view.setDocument(documentOf(bytes));
        accessible = QAccessible::queryAccessibleInterface(&view);
        // Stays null when no interface is found; the tests check for null before using either
        // pointer.
        text = accessible ? accessible->textInterface() : nullptr;
    }
};

} // namespace

class TextViewAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    // initialize() installs QTestAccessibility's event recording, and setActive(true) makes Qt
    // pass events on. Every containsEvent check depends on this.
    void initTestCase() {
        QTestAccessibility::initialize();
        // As a screen reader switches it on: without it Qt passes no event on.
        QPlatformAccessibility* accessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(accessibility);
        accessibility->setActive(true);
        QVERIFY(QAccessible::isActive());
    }
    void init() { forgetEvents(); }
    void cleanup() { forgetEvents(); }

    void isAReadOnlyTextWithACaret() {
        ReadView read("one\r\ntwo\r\n");
        QVERIFY(read.accessible);
        // The role is EditableText while the state is read-only and there is no editable-text
        // interface.
        QCOMPARE(read.accessible->role(), QAccessible::EditableText);
        const QAccessible::State state = read.accessible->state();
        QVERIFY(state.readOnly);
        QVERIFY(!state.editable);
        QVERIFY(state.multiLine);
        QVERIFY(state.focusable);
        QVERIFY(read.text);
        QVERIFY(!read.accessible->editableTextInterface());
        // One interface for the view, however often it is asked for.
        QCOMPARE(QAccessible::queryAccessibleInterface(&read.view), read.accessible);
    }

    // CR, LF and CRLF all become "\n", and a final line break adds nothing ("c\r\n" reads as "c").
    // Shift-JIS pairs decode to one code unit each.
    void textIsTheDecodedDocument_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << int{kDos} << QString();
        QTest::newRow("box and block characters")
            << QByteArray("\xC9\xCD\xBB\r\n\xB0\xB1\xB2\xDB\r\n\xC8\xCD\xBC") << int{kDos}
            << u"╔═╗\n░▒▓█\n╚═╝"_s;
        QTest::newRow("DOS glyphs and a tab")
            << QByteArray("\x01\tA\x7F") << int{kDos} << u"☺\tA⌂"_s;
        QTest::newRow("any line break, and empty lines")
            << QByteArray("a\rb\n\nc\r\n") << int{kDos} << u"a\nb\n\nc"_s;
        QTest::newRow("double-byte characters")
            << QByteArray("\x82\xA0\x82\xA2 \xB1\r\n\x88\x9F") << int{kShiftJis} << u"あい ｱ\n亜"_s;
        QTest::newRow("a windows code page")
            << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << int{kCyrillic} << u"Привет"_s;
    }
    void textIsTheDecodedDocument() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, charset);
        QFETCH(QString, expected);
        ReadView read(bytes, static_cast<CharsetCode>(charset));
        QVERIFY(read.text);
        QCOMPARE(read.text->characterCount(), expected.size());
        // An end of −1 means the text's end.
        QCOMPARE(read.text->text(0, read.text->characterCount()), expected);
        QCOMPARE(read.text->text(0, -1), expected);
        // Every slice, empty ones included, must equal the same slice of the expected string; five
        // characters give 21 pairs.
        for (int from = 0; from <= expected.size(); ++from) {
            for (int to = from; to <= expected.size(); ++to) {
                QCOMPARE(read.text->text(from, to), expected.mid(from, to - from));
            }
        }
    }

    // The same two bytes read as two characters in the DOS code page and as one in Shift-JIS; the
    // count follows the switch.
    void theTextFollowsTheCharset() {
        ReadView read("\x82\xA0");
        QCOMPARE(read.text->text(0, -1), u"éá"_s);
        read.view.setCharset(kShiftJis);
        QCOMPARE(read.text->text(0, -1), u"あ"_s);
        QCOMPARE(read.text->characterCount(), 1);
    }

    // A UTF-16 file's lines are others by the byte rule: switching between the two re-reads
    // the text, and what is read follows each switch.
    void theTextFollowsSwitchesBetweenUnicodeAndACharset() {
        // A 10-byte UTF-16LE file with its byte order mark, read as Unicode: "a\nb".
        ReadView read("");
        read.view.setDocument(Document::fromFile(std::string("\xFF\xFE"
                                                             "a\0\r\0\n\0b\0",
                                                             10)));
        QCOMPARE(read.text->text(0, -1), u"a\nb"_s);
        forgetEvents();
        // In the DOS code page the same bytes are re-read as one-byte text. The text-update event
        // carries the old and new text, with the caret at 0.
        read.view.setCharset(kDos);
        QCOMPARE(read.text->text(0, -1), u"\u00A0\u25A0a"_s);
        QAccessibleTextUpdateEvent switched(&read.view, 0, u"a\nb"_s, u"\u00A0\u25A0a"_s);
        switched.setCursorPosition(0);
        QVERIFY(QTestAccessibility::containsEvent(&switched));
        // showUnicode switches back to the Unicode reading.
        read.view.showUnicode();
        QCOMPARE(read.text->text(0, -1), u"a\nb"_s);
        QCOMPARE(read.text->characterCount(), 3);
    }

    // An offset counts code units while a position's index counts bytes: offset 1, after the first
    // double-byte character, is byte 2, and the line break takes one offset. An offset past the
    // end settles at the end, 5.
    void caretOffsetsAreWhereTheViewsCaretIs_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<TextPosition>("position");
        QTest::addColumn<int>("settlesAt");
        // "あい\r\nab": the double-byte characters take two bytes and one code unit each.
        QTest::newRow("start") << 0 << TextPosition{0, 0} << 0;
        QTest::newRow("after a double-byte character") << 1 << TextPosition{0, 2} << 1;
        QTest::newRow("end of a line") << 2 << TextPosition{0, 4} << 2;
        QTest::newRow("start of the next line") << 3 << TextPosition{1, 0} << 3;
        QTest::newRow("inside the last line") << 4 << TextPosition{1, 1} << 4;
        QTest::newRow("text's end") << 5 << TextPosition{1, 2} << 5;
        QTest::newRow("past the end") << 99 << TextPosition{1, 2} << 5;
    }
    void caretOffsetsAreWhereTheViewsCaretIs() {
        QFETCH(int, offset);
        QFETCH(TextPosition, position);
        QFETCH(int, settlesAt);
        ReadView read("\x82\xA0\x82\xA2\r\nab", kShiftJis);
        // Setting the cursor moves the view's caret and leaves no selection.
        read.text->setCursorPosition(offset);
        QCOMPARE(read.view.caret(), position);
        QCOMPARE(read.text->cursorPosition(), settlesAt);
        QCOMPARE(read.text->selectionCount(), 0);
    }

    void theCaretNeverStandsOnAMark() {
        // KO KAI with MAI HAN-AKAT on it, then a letter: three characters, two caret stops.
        ReadView read("\xA1\xD1x", kThai);
        QCOMPARE(read.text->characterCount(), 3);
        read.text->setCursorPosition(1);
        // Offset 1 falls inside a base letter and its mark, so the caret settles back at the
        // cluster's start, 0, and not forward.
        QCOMPARE(read.view.caret(), (TextPosition{0, 0}));
        QCOMPARE(read.text->cursorPosition(), 0);
        read.text->setSelection(0, 2, 1);
        // A selection ending at offset 2 ends after the cluster, at byte 2.
        QCOMPARE(read.view.selection().start, (TextPosition{0, 0}));
        QCOMPARE(read.view.selection().end, (TextPosition{0, 2}));
    }

    // Keys sent to the view itself: Down from offset 0 goes to the second line's start, 3 ("ab"
    // and "\n"), and End goes to 5.
    void keysMoveTheCaretAssistiveTechnologySees() {
        ReadView read("ab\r\ncd");
        QTest::keyClick(&read.view, Qt::Key_Down);
        QCOMPARE(read.text->cursorPosition(), 3);
        QTest::keyClick(&read.view, Qt::Key_End);
        QCOMPARE(read.text->cursorPosition(), 5);
    }

    void selectionIsTheViewsSelection() {
        ReadView read("\x82\xA0\x82\xA2\r\nab", kShiftJis);
        // Offsets 1 to 4 cover い, the line feed and "a". setSelection puts the caret at its end
        // argument.
        read.text->setSelection(0, 1, 4);
        QCOMPARE(read.text->selectionCount(), 1);
        QCOMPARE(read.view.selectedText(), u"い\na"_s);
        int start = -1;
        int end = -1;
        read.text->selection(0, &start, &end);
        QCOMPARE(start, 1);
        QCOMPARE(end, 4);
        QCOMPARE(read.text->cursorPosition(), 4);

        // Backwards: the caret at the start.
        read.text->setSelection(0, 4, 1);
        // Given backwards, the selection still reports start 1 and end 4, but the caret stays at
        // the start, 1.
        read.text->selection(0, &start, &end);
        QCOMPARE(start, 1);
        QCOMPARE(end, 4);
        QCOMPARE(read.text->cursorPosition(), 1);

        // Removing the selection keeps the caret where it was.
        read.text->removeSelection(0);
        QCOMPARE(read.text->selectionCount(), 0);
        QVERIFY(!read.view.hasSelection());
        QCOMPARE(read.text->cursorPosition(), 1);

        // addSelection from 2 to 5 covers the line feed and "ab".
        read.text->addSelection(2, 5);
        QCOMPARE(read.view.selectedText(), u"\nab"_s);

        read.view.selectAll();
        // A selection made by the view itself is reported in offsets: selectAll covers 0 to 5.
        read.text->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 5);
    }

    // The lines are 12, 11 and 3 characters long, 26 in all. Offset 11 is the first line feed, 15
    // is in the second line and 26 is the end. At the end the character "at" it is empty, but the
    // line at it is the last line.
    void boundaries_data() {
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("after");
        // The text is "╔═ art here\n║ line two\nend".
        QTest::newRow("character at the start")
            << QAccessible::CharBoundary << 0 << QString() << u"╔"_s << u"═"_s;
        QTest::newRow("character on a line feed")
            << QAccessible::CharBoundary << 11 << u"e"_s << u"\n"_s << u"║"_s;
        QTest::newRow("character at the end")
            << QAccessible::CharBoundary << 26 << u"d"_s << QString() << QString();
        QTest::newRow("word inside a word")
            << QAccessible::WordBoundary << 4 << u" "_s << u"art"_s << u" "_s;
        QTest::newRow("line in the middle") << QAccessible::LineBoundary << 15 << u"╔═ art here\n"_s
                                            << u"║ line two\n"_s << u"end"_s;
        QTest::newRow("first line") << QAccessible::LineBoundary << 0 << QString()
                                    << u"╔═ art here\n"_s << u"║ line two\n"_s;
        QTest::newRow("last line, at the text's end")
            << QAccessible::LineBoundary << 26 << u"║ line two\n"_s << u"end"_s << QString();
        QTest::newRow("a paragraph is a line")
            << QAccessible::ParagraphBoundary << 12 << u"╔═ art here\n"_s << u"║ line two\n"_s
            << u"end"_s;
        QTest::newRow("everything") << QAccessible::NoBoundary << 5 << QString()
                                    << u"╔═ art here\n║ line two\nend"_s << QString();
    }
    void boundaries() {
        QFETCH(QAccessible::TextBoundaryType, boundary);
        QFETCH(int, offset);
        QFETCH(QString, before);
        QFETCH(QString, at);
        QFETCH(QString, after);
        ReadView read("\xC9\xCD art here\r\n\xBA line two\r\nend");
        const QString whole = read.text->text(0, -1);
        int start = -1;
        int end = -1;
        QCOMPARE(read.text->textBeforeOffset(offset, boundary, &start, &end), before);
        // Offsets are checked only for non-empty answers, since an empty one has nothing to
        // locate.
        if (!before.isEmpty()) {
            QCOMPARE(whole.mid(start, end - start), before);
        }
        QCOMPARE(read.text->textAtOffset(offset, boundary, &start, &end), at);
        if (!at.isEmpty()) {
            QCOMPARE(whole.mid(start, end - start), at);
            // The text's end belongs to the last line.
            QVERIFY(start <= offset && (offset < end || end == whole.size()));
        }
        QCOMPARE(read.text->textAfterOffset(offset, boundary, &start, &end), after);
        if (!after.isEmpty()) {
            QCOMPARE(whole.mid(start, end - start), after);
        }
    }

    // A text in Unicode or a double-byte charset too long to count at once is counted in
    // slices while the window goes on: until then a screen reader reads the text counted so far,
    // a place past it being its end, and is told each slice's text as inserted at the end.
    void aLongTextIsCountedInSlices_data() {
        // 4000 lines each. The UTF-8 text starts with a byte order mark and mixes multi-byte
        // sequences; each Shift-JIS line has a double-byte and a single-byte character.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("charset");
        QByteArray utf8("\xEF\xBB\xBF");
        QByteArray shiftJis;
        for (int i = 0; i < 4000; ++i) {
            const QByteArray number = QByteArray::number(i);
            utf8 += "l\xC3\xADnea " + number + " \xE2\x95\x94\xF0\x9F\x98\x80\r\n";
            shiftJis += "\x82\xA0 " + number + " \xB1\r\n";
        }
        QTest::newRow("utf-8") << utf8 << int{kDos};
        QTest::newRow("shift-jis") << shiftJis << int{kShiftJis};
    }
    void aLongTextIsCountedInSlices() {
        QFETCH(QByteArray, file);
        QFETCH(int, charset);
        const SmallCountingSlices slices;
        ReadView read("", static_cast<CharsetCode>(charset));
        read.view.setDocument(Document::fromFile(file.toStdString()));
        QString whole;
        // The expected text is built by decoding every line with the view's own decoder and
        // joining with "\n", independently of the accessible counting.
        for (std::size_t line = 0; line < read.view.textLines().lineCount(); ++line) {
            std::u16string decoded;
            read.view.decoder().appendUtf16(read.view.textLines().line(line), decoded);
            whole += (line == 0 ? QString() : u"\n"_s) + QString::fromStdU16String(decoded);
        }
        // More than four times the first counting bound, so the count cannot finish in one slice.
        QVERIFY(whole.size() > 4 * 8 * 1024);
        forgetEvents();

        const int first = read.text->characterCount();
        // Right after loading, only the first slices are counted.
        QVERIFY(first > 0 && first < whole.size());
        // A slice running past the count is cut at the count: from first − 10 it yields those 10
        // characters, and a slice wholly past the count yields nothing.
        QCOMPARE(read.text->text(first - 10, whole.size()), whole.mid(first - 10, 10));
        QCOMPARE(read.text->text(whole.size() - 10, whole.size()), QString());
        int from = -2;
        int to = -2;
        // A place past the count is its end: the line there is the last one counted.
        const QString lastCounted =
            read.text->textAtOffset(whole.size() - 3, QAccessible::LineBoundary, &from, &to);
        QCOMPARE(to, first);
        QCOMPARE(lastCounted, whole.mid(from, to - from));
        QVERIFY(from > 0 && whole[from - 1] == u'\n');
        // A caret on the last line, not counted yet, reports the count's end.
        read.view.select({read.view.textLines().lineCount() - 1, 0},
                         {read.view.textLines().lineCount() - 1, 0});
        QCOMPARE(read.text->cursorPosition(), first);

        int counted = first;
        int rounds = 0;
        // Processing events lets further slices run, and the count must never shrink. The round
        // cap turns a stalled count into a failure instead of a hang.
        while (counted < whole.size() && rounds++ < 100000) {
            QCoreApplication::processEvents();
            const int now = read.text->characterCount();
            QVERIFY(now >= counted);
            counted = now;
        }
        QCOMPARE(counted, whole.size());
        QVERIFY(read.text->text(0, -1) == whole);
        QCOMPARE(read.text->textAtOffset(whole.size() - 3, QAccessible::LineBoundary, &from, &to),
                 whole.mid(whole.lastIndexOf(u'\n') + 1));

        // The text counted is never told as inserted: a screen reader would speak it.
        for (QAccessibleEvent* event : QTestAccessibility::events()) {
            QVERIFY(event->type() != QAccessible::TextInserted);
        }
        // The caret on the last line is told where it stands once its line is counted.
        QAccessibleTextCursorEvent caretThere(&read.view, whole.lastIndexOf(u'\n') + 1);
        // Once its line is counted, the caret is reported at the last line's start.
        QVERIFY(QTestAccessibility::containsEvent(&caretThere));
        QCOMPARE(read.text->cursorPosition(), whole.lastIndexOf(u'\n') + 1);
    }

    // A charset switch while the text is being counted starts the count again, in the new
    // charset; in a one-byte code page nothing needs counting.
    void aCharsetSwitchStartsTheCountAgain() {
        const SmallCountingSlices slices;
        QByteArray file;
        for (int i = 0; i < 3000; ++i) {
            file += "\x82\xA0 " + QByteArray::number(i) + "\r\n";
        }
        ReadView read(file, kShiftJis);
        // In Shift-JIS the count starts partial.
        const int shiftJisFirst = read.text->characterCount();
        QVERIFY(shiftJisFirst > 0);
        read.view.setCharset(kDos);
        // A one-byte code page is counted at once: every byte is one character, except that CRLF
        // becomes one line feed (−3000) and the final break adds nothing (−1).
        QCOMPARE(read.text->characterCount(), static_cast<int>(file.size()) - 3000 - 1);
        read.view.setCharset(kShiftJis);
        // Switching back starts the count over, from the same first slice.
        QCOMPARE(read.text->characterCount(), shiftJisFirst);
        // Each pair is one character: the lines' bytes less one a pair, and the line feeds.
        const int whole = static_cast<int>(file.size()) - 3000 - 3000 - 1;
        QVERIFY(shiftJisFirst < whole);
        // Loops until the count reaches the whole text, with the same round cap as above.
        for (int rounds = 0; read.text->characterCount() < whole && rounds < 100000; ++rounds) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(read.text->characterCount(), whole);
    }

    void charactersAreFoundWhereTheyAreDrawn() {
        ReadView read("ab\r\n\x82\xA0x\r\n", kShiftJis);
        const int count = read.text->characterCount();
        // The text reads "ab\nあx". The centre of each character's rectangle must map back to that
        // character's offset.
        for (int offset = 0; offset < count; ++offset) {
            const QRect rect = read.text->characterRect(offset);
            QVERIFY(!rect.isEmpty());
            QCOMPARE(read.text->offsetAtPoint(rect.center()), offset);
        }
        // The wide character takes two cells.
        QVERIFY(qAbs(read.text->characterRect(3).width() -
                     2 * read.text->characterRect(4).width()) <= 2);
        // A point outside the view maps to −1.
        QCOMPARE(read.text->offsetAtPoint(read.view.mapToGlobal(QPoint(-5, -5))), -1);
    }

    void loadingAFileTellsTheNewText() {
        ReadView read("old");
        forgetEvents();
        read.view.setDocument(documentOf("new\r\ntext"));
        // Loading a document raises one text-update event with the old and new text and the caret
        // at 0.
        QAccessibleTextUpdateEvent loaded(&read.view, 0, u"old"_s, u"new\ntext"_s);
        loaded.setCursorPosition(0);
        QVERIFY(QTestAccessibility::containsEvent(&loaded));
    }

    void loadingALargeFileTellsItsStart() {
        ReadView read("old");
        forgetEvents();
        const int length = TextViewAccessible::kAnnouncedLength;
        read.view.setDocument(documentOf(QByteArray(length, 'a') + "\r\nmore"));
        // The event carries only the first kAnnouncedLength characters, while the count covers the
        // whole text: the line plus "\nmore", 5 more characters.
        QAccessibleTextUpdateEvent loaded(&read.view, 0, u"old"_s, QString(length, u'a'));
        loaded.setCursorPosition(0);
        QVERIFY(QTestAccessibility::containsEvent(&loaded));
        QCOMPARE(read.text->characterCount(), length + 5);
    }

    // A question for more text than one answer holds gets the longest answer from where it
    // starts, and its offsets say where that answer stops; a line longer than an answer is read
    // as pieces, each following the one before.
    void answersAreBounded_data() {
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("start"); // of the text at the offset
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("afterStart"); // of the text after it; -1 for none
        QTest::addColumn<int>("afterEnd");
        QTest::addColumn<int>("beforeStart"); // of the text before it; -1 for none
        QTest::addColumn<int>("beforeEnd");
        // The text: a line of kLongestAnswer + 10 characters, a line feed, "end".
        const int longest = TextViewAccessible::kLongestAnswer;
        // The second line starts at longest + 11, after the longest + 10 x's and their line feed.
        const int lastLine = longest + 11;
        // Written L for kLongestAnswer: at offset 7 the line's first piece is 0 to L, the piece
        // after it is the rest of the line with its line feed, L to L + 11, and nothing comes
        // before it. At L + 3 the second piece is L to L + 11, with "end" after it and the first
        // piece before it.
        QTest::newRow("the first piece of a long line")
            << QAccessible::LineBoundary << 7 << 0 << longest << longest << longest + 11 << -1
            << -1;
        QTest::newRow("the second piece of a long line")
            << QAccessible::LineBoundary << longest + 3 << longest << longest + 11 << lastLine
            << lastLine + 3 << 0 << longest;
        QTest::newRow("the line after a long one")
            << QAccessible::LineBoundary << lastLine + 1 << lastLine << lastLine + 3 << -1 << -1
            << longest << longest + 11;
        QTest::newRow("the text's end") << QAccessible::LineBoundary << lastLine + 3 << lastLine
                                        << lastLine + 3 << -1 << -1 << longest << longest + 11;
        QTest::newRow("a paragraph is a line, in pieces too")
            << QAccessible::ParagraphBoundary << longest << longest << longest + 11 << lastLine
            << lastLine + 3 << 0 << longest;
        // NoBoundary is capped like any other answer: 0 to L, with nothing before or after.
        QTest::newRow("everything, as much as an answer holds")
            << QAccessible::NoBoundary << 5 << 0 << longest << -1 << -1 << -1 << -1;
    }
    void answersAreBounded() {
        QFETCH(QAccessible::TextBoundaryType, boundary);
        QFETCH(int, offset);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, afterStart);
        QFETCH(int, afterEnd);
        QFETCH(int, beforeStart);
        QFETCH(int, beforeEnd);
        const int longest = TextViewAccessible::kLongestAnswer;
        // The expected text is built independently so that answers can be compared slice by slice.
        const QString whole = QString(longest + 10, u'x') + u"\nend"_s;
        ReadView read(QByteArray(longest + 10, 'x') + "\r\nend");
        QCOMPARE(read.text->characterCount(), whole.size());

        int from = -2;
        int to = -2;
        const QString at = read.text->textAtOffset(offset, boundary, &from, &to);
        QCOMPARE(from, start);
        QCOMPARE(to, end);
        QVERIFY(at == whole.mid(start, end - start));
        const QString after = read.text->textAfterOffset(offset, boundary, &from, &to);
        if (afterStart < 0) {
            QVERIFY(after.isEmpty());
        } else {
            QCOMPARE(from, afterStart);
            QCOMPARE(to, afterEnd);
            QVERIFY(after == whole.mid(afterStart, afterEnd - afterStart));
        }
        const QString before = read.text->textBeforeOffset(offset, boundary, &from, &to);
        if (beforeStart < 0) {
            QVERIFY(before.isEmpty());
        } else {
            QCOMPARE(from, beforeStart);
            QCOMPARE(to, beforeEnd);
            QVERIFY(before == whole.mid(beforeStart, beforeEnd - beforeStart));
        }
    }

    void textAsksAreBounded_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end"); // -1: to the text's end
        QTest::addColumn<int>("length");
        const int longest = TextViewAccessible::kLongestAnswer;
        // The whole text is longest + 14 characters: the line, the line feed and "end".
        const int whole = longest + 14;
        QTest::newRow("all of it") << 0 << -1 << longest;
        QTest::newRow("all of it by its count") << 0 << whole << longest;
        QTest::newRow("far past its end") << 0 << INT_MAX << longest;
        // From 3 to longest + 4 asks for longest + 1 characters and gets longest.
        QTest::newRow("just one over") << 3 << longest + 4 << longest;
        QTest::newRow("just as much as an answer holds") << 3 << longest + 3 << longest;
        QTest::newRow("the rest, shorter than an answer") << 100 << -1 << whole - 100;
        QTest::newRow("near the end") << whole - 2 << -1 << 2;
    }
    void textAsksAreBounded() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, length);
        const int longest = TextViewAccessible::kLongestAnswer;
        const QString whole = QString(longest + 10, u'x') + u"\nend"_s;
        ReadView read(QByteArray(longest + 10, 'x') + "\r\nend");
        const QString answer = read.text->text(start, end);
        QCOMPARE(answer.size(), length);
        QVERIFY(answer == whole.mid(start, length));
    }

    // Cut short, an answer ends on a whole character: never on the first half of a pair.
    void aShortenedAnswerEndsOnAWholeCharacter() {
        const int longest = TextViewAccessible::kLongestAnswer;
        // UTF-16 with its byte order mark: "a", then U+1F600 as a pair, over and over.
        QByteArray bytes("\xFF\xFE"
                         "a\0",
                         4);
        // "a" plus longest / 2 + 1 pairs makes 1 + longest + 2 code units. That equals longest + 3
        // only when kLongestAnswer is even, which the count check requires.
        for (int i = 0; i < longest / 2 + 1; ++i) {
            bytes += QByteArray("\x3D\xD8\x00\xDE", 4);
        }
        ReadView read("");
        read.view.setDocument(Document::fromFile(bytes.toStdString()));
        // Hardly text, so detection leaves it in the code page: the user asks for Unicode.
        read.view.showUnicode();
        QCOMPARE(read.text->characterCount(), longest + 3);
        // From offset 0, pairs start at odd offsets, so a full answer would end on a high
        // surrogate at longest − 1. It is cut to longest − 1 units, ending on a low one. From
        // offset 1 the pairs line up and a full longest fits.
        const QString answer = read.text->text(0, -1);
        QCOMPARE(answer.size(), longest - 1);
        QVERIFY(answer.back().isLowSurrogate());
        QCOMPARE(read.text->text(1, -1).size(), longest);
    }

    // ANSI art is read as its rows, each as wide as the screen, in the charset.
    void ansiArtIsReadAsItsRows() {
        ReadView read("old");
        forgetEvents();
        // The art is four columns wide: each row is padded with spaces to that width and the
        // colours are dropped from the text.
        read.view.setAnsiScreen(
            vellumo::interpretAnsi("\x1B[31mHi\r\n\x1B[44m\xC9", vellumo::AnsiOptions{.width = 4}));
        QAccessibleTextUpdateEvent loaded(&read.view, 0, u"old"_s, u"Hi  \n╔   "_s);
        loaded.setCursorPosition(0);
        QVERIFY(QTestAccessibility::containsEvent(&loaded));
        QCOMPARE(read.text->text(0, -1), u"Hi  \n╔   "_s);
        // The same cells are decoded again in the new charset, and the count stays at two rows of
        // four plus the line feed.
        read.view.setCharset(kCyrillic);
        QCOMPARE(read.text->text(0, -1), u"Hi  \nЙ   "_s);
        QCOMPARE(read.text->characterCount(), 9);
    }

    // Art drawn for Russian DOS ("IBM VGA 866") is read in that code page while the DOS charset
    // is chosen, as its screen showed it, and in another charset as that charset decodes it.
    void artIsReadInItsFontsCodePage() {
        ReadView read("old");
        read.view.setCharset(kDos);
        // The code page is taken from the font chosen from its SAUCE name, as long as the DOS
        // charset is chosen.
        vellumo::ArtScreen art = vellumo::artScreenOf(
            {vellumo::interpretAnsi("\x8F\xE0\xA8", vellumo::AnsiOptions{.width = 4}), {}});
        art.font = vellumo::chooseSauceFont("IBM VGA 866", vellumo::LetterSpacing::Unstated);
        read.view.setArtScreen(std::move(art));
        QCOMPARE(read.text->text(0, -1), u"При "_s);
        read.view.setCharset(kCyrillic);
        // In another charset the same bytes are decoded by that charset and not by the font's code
        // page.
        QCOMPARE(read.text->text(0, -1), u"\u040F\u0430\u0401 "_s);
    }

    void switchingTheCharsetTellsTheNewText() {
        ReadView read("\x82\xA0");
        forgetEvents();
        // Switching the charset raises a text-update event with the old and new readings and the
        // caret at 0.
        read.view.setCharset(kShiftJis);
        QAccessibleTextUpdateEvent switched(&read.view, 0, u"éá"_s, u"あ"_s);
        switched.setCursorPosition(0);
        QVERIFY(QTestAccessibility::containsEvent(&switched));
    }

    void caretAndSelectionMovesAreTold() {
        ReadView read("abc");
        forgetEvents();
        // Right moves the caret to offset 1 and raises a caret event there.
        QTest::keyClick(&read.view, Qt::Key_Right);
        QAccessibleTextCursorEvent moved(&read.view, 1);
        QVERIFY(QTestAccessibility::containsEvent(&moved));

        forgetEvents();
        // Shift+Right raises a selection event from 1 to 2, with the caret at 2.
        QTest::keyClick(&read.view, Qt::Key_Right, Qt::ShiftModifier);
        QAccessibleTextSelectionEvent selected(&read.view, 1, 2);
        selected.setCursorPosition(2);
        QVERIFY(QTestAccessibility::containsEvent(&selected));

        forgetEvents();
        // Home drops the selection, reported as −1, −1 with the caret at 0, and also raises a
        // separate caret event at 0.
        QTest::keyClick(&read.view, Qt::Key_Home);
        QAccessibleTextSelectionEvent dropped(&read.view, -1, -1);
        dropped.setCursorPosition(0);
        QVERIFY(QTestAccessibility::containsEvent(&dropped));
        QAccessibleTextCursorEvent home(&read.view, 0);
        QVERIFY(QTestAccessibility::containsEvent(&home));
    }
};

QTEST_MAIN(TextViewAccessibleTest)
#include "TextViewAccessibleTest.moc"
