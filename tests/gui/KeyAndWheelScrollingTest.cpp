/*
 * Checks how keys and wheel turns, delivered the way the window system delivers them, scroll the
 * main window's text view, and which keys the window, its dialogs and its menus keep for
 * themselves. ShownWindow writes a 1000-line file into a temporary folder and opens TfmMain on it,
 * with the settings file in the same folder. It pages the view down ten times and records the top
 * line as startTop, and each test measures moved() against that mark. pressKey and turnWheel send
 * their events to the QWindow rather than to a widget, so window-level handling runs before the
 * focused widget or the widget under the mouse sees them. Other tests cover focus at start-up,
 * Escape closing the window and writing settings, and focus after trips through the menus.
 */
#include "WindowTestSupport.h"
#include "core/settings/ProfileFile.h"
#include "gui/TextView.h"
#include "gui/TfmMain.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <memory>
#include <string>

using vellumo::TextView;
using vellumo::TfmMain;
using vellumo::test::ModalWatcher;
using vellumo::test::QtTempFolder;

namespace {

// Must exceed startTop plus two pages of rows; ready() checks this so that every data row has room
// to move without hitting either end.
constexpr int kLineCount = 1000;

// A window showing 1000 numbered lines, each wider than the view, scrolled into the middle so
// that every direction can move, and active so that it has the keyboard.
struct ShownWindow {
    // Declared before window, so it is destroyed after it: the file and the settings path stay
    // valid for the window's whole life.
    QtTempFolder folder;
    std::unique_ptr<TfmMain> window;
    // Tests that click into the view reset this after the click, so that only the movement under
    // test is measured.
    std::size_t startTop = 0;

    ShownWindow() {
        std::string bytes;
        for (int i = 0; i < kLineCount; ++i) {
            // Each line is its number, 400 '=' and CRLF, so it is wider than the view and a
            // sideways scroll has room; the leftColumn() checks rely on that.
            bytes += std::to_string(i) + std::string(400, '=') + "\r\n";
        }
        const QString file = folder.write(QStringLiteral("art.nfo"), bytes);
        // The settings path lies inside the temporary folder; escapeClosesAndSaves checks that
        // nothing is written there until the window closes.
        window = std::make_unique<TfmMain>(folder.fsPath(QStringLiteral("vellumo.ini")),
                                           vellumo::test::toPath(file));
        window->show();
        window->activateWindow();
        // Paging goes straight through scrollStep rather than through keys, so the starting
        // position does not depend on the key handling being tested.
        for (int i = 0; i < 10; ++i) {
            window->Memo->scrollStep(TextView::ScrollStep::PageDown);
        }
        startTop = window->Memo->topLine();
    }

    // True only when the window is active, so keys reach it, and has a native handle. startTop
    // must be above zero so upward moves can show. startTop plus two pages must stay below the
    // line count so a held Page Down, two pages, is not clamped.
    bool ready() const {
        return QTest::qWaitForWindowActive(window.get()) && window->windowHandle() &&
               startTop > 0 && startTop + 2 * window->Memo->visibleRows() < kLineCount;
    }

    QWindow* handle() const { return window->windowHandle(); }
    // topLine() is unsigned, so both sides are widened to a signed type first: upward moves come
    // out negative instead of wrapping.
    long long moved() const {
        return static_cast<long long>(window->Memo->topLine()) - static_cast<long long>(startTop);
    }
    long long rows() const { return static_cast<long long>(window->Memo->visibleRows()); }
};

// A key as the window system delivers it: to the window, which hands it to the focused widget.
void pressKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats) {
    // One ordinary press, then `repeats` presses flagged as auto-repeat (the last argument), then
    // the release. processEvents delivers anything the handlers queued before the caller measures.
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers);
    for (int i = 0; i < repeats; ++i) {
        qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, QString(), true);
    }
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers);
    QCoreApplication::processEvents();
}

// A wheel event as the window system delivers it: to the window, which hands it to the widget
// under the mouse.
void turnWheel(QWindow* window, const QPoint& at, const QPoint& angle,
               Qt::KeyboardModifiers modifiers = {}) {
    // No pixel delta: only the angle delta carries the turn, in eighths of a degree, with 120 a
    // notch. sendEvent is synchronous, so the caller can read moved() right after each turn.
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
}

// Converts a point in a child into TfmMain coordinates, which turnWheel uses as the QWindow's
// local position.
QPoint inWindow(const TfmMain& window, const QWidget* child, const QPoint& point) {
    return child->mapTo(&window, point);
}

} // namespace

class KeyAndWheelScrollingTest : public QObject {
    Q_OBJECT

private slots:
    void noControlHasTheFocusAtStartUp();
    void keys_data();
    void keys();
    void keysReachTheFocusedViewAfterTheWindow_data();
    void keysReachTheFocusedViewAfterTheWindow();
    void escapeClosesAndSaves_data();
    void escapeClosesAndSaves();
    void keysOfOtherWindowsAreNotTheMainWindows();
    void keysAreTheWindowsAgainAfterAMenuTrip_data();
    void keysAreTheWindowsAgainAfterAMenuTrip();
    void wheel_data();
    void wheel();
};

// Before any click the main window itself is its own focus widget; a click is what gives the view
// the focus.
void KeyAndWheelScrollingTest::noControlHasTheFocusAtStartUp() {
    ShownWindow shown;
    QVERIFY(shown.ready());
    QVERIFY(!shown.window->Memo->hasFocus());
    // Keys go to the main window itself.
    QCOMPARE(shown.window->focusWidget(), shown.window.get());

    QTest::mouseClick(shown.window->Memo, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(shown.window->Memo->hasFocus());
}

// The expected movement is lines plus pages times visible rows. Modifiers on Down or Up do not
// change the one-line step. "Down held" is the first press plus 4 repeats, so 5 lines; "Page Down
// held" is 1 repeat, so 2 pages. Left, Right, Home, End and a letter move nothing, even when
// repeated.
void KeyAndWheelScrollingTest::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("repeats"); // auto-repeated key-downs after the first
    QTest::addColumn<int>("lines");   // expected movement: lines plus pages
    QTest::addColumn<int>("pages");

    const Qt::KeyboardModifiers none;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 0 << 0 << 1;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 0 << 0 << -1;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << 0 << 1 << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << 0 << -1 << 0;
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << 0 << 1 << 0;
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier) << 0
                              << 1 << 0;
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0
                              << -1 << 0;
    QTest::newRow("keypad Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                 << 0 << 1 << 0;
    QTest::newRow("Down held") << int(Qt::Key_Down) << none << 4 << 5 << 0;
    QTest::newRow("Page Down held") << int(Qt::Key_PageDown) << none << 1 << 0 << 2;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << 0 << 0 << 0;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << 0 << 0 << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << 0 << 0 << 0;
    QTest::newRow("End") << int(Qt::Key_End) << none << 0 << 0 << 0;
    QTest::newRow("a letter") << int(Qt::Key_J) << none << 2 << 0 << 0;
}

void KeyAndWheelScrollingTest::keys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, repeats);
    QFETCH(int, lines);
    QFETCH(int, pages);

    ShownWindow shown;
    QVERIFY(shown.ready());
    pressKey(shown.handle(), Qt::Key(key), modifiers, repeats);

    // For example, with 30 visible rows, "Page Down held" expects a move of 2 × 30 = 60 lines and
    // "Page Up" expects −30.
    QCOMPARE(shown.moved(), lines + pages * shown.rows());
    // No key delivered to the window scrolls sideways.
    QCOMPARE(shown.window->Memo->leftColumn(), std::size_t{0});
    // None of these keys closes the window.
    QVERIFY(shown.window->isVisible());
}

// With the view focused, a key passes through the window and then the view. Each row checks that
// it moves the top line and the caret by the same amount, once.
void KeyAndWheelScrollingTest::keysReachTheFocusedViewAfterTheWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("lines"); // how far both the view and its caret move
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("caretAtLineStart");

    QTest::newRow("Down") << int(Qt::Key_Down) << 1 << 0 << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << -1 << 0 << false;
    // One page, not the window's page and then the view's own.
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 1 << false;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << -1 << false;
    QTest::newRow("Home: the view's alone") << int(Qt::Key_Home) << 0 << 0 << true;
}

void KeyAndWheelScrollingTest::keysReachTheFocusedViewAfterTheWindow() {
    QFETCH(int, key);
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(bool, caretAtLineStart);

    ShownWindow shown;
    QVERIFY(shown.ready());
    TextView* view = shown.window->Memo;
    // A click into the fifth row, a few characters in, gives the view the focus and its caret.
    const QSizeF cell = view->cellSize();
    // Points to 4.2 cells across and 4.5 rows down from the contents' corner, the middle of the
    // fifth visible row inside its fifth cell. The asserts that follow expect caret line startTop
    // + 4 and index 4.
    const QPoint click =
        view->contentsRect().topLeft() + QPointF(4.2 * cell.width(), 4.5 * cell.height()).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, {}, click);
    QVERIFY(view->hasFocus());
    const vellumo::TextPosition caret = view->caret();
    QCOMPARE(caret.line, shown.startTop + 4);
    QCOMPARE(caret.index, std::size_t{4});

    // The key goes to the window's handle with no modifiers, even though the view holds the focus.
    pressKey(shown.handle(), Qt::Key(key), {}, 0);

    const long long expected = lines + pages * shown.rows();
    QCOMPARE(shown.moved(), expected);
    // The caret's line must move by exactly as much as the top line, so the caret stays on the
    // same screen row.
    QCOMPARE(static_cast<long long>(view->caret().line) - static_cast<long long>(caret.line),
             expected);
    // Only Home moves the caret within its line, to index 0; the other keys keep its column.
    QCOMPARE(view->caret().index, caretAtLineStart ? std::size_t{0} : caret.index);
}

void KeyAndWheelScrollingTest::escapeClosesAndSaves_data() {
    QTest::addColumn<bool>("viewFocused");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("nothing focused") << false << Qt::KeyboardModifiers();
    QTest::newRow("view focused") << true << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Esc") << false << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void KeyAndWheelScrollingTest::escapeClosesAndSaves() {
    QFETCH(bool, viewFocused);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    ShownWindow shown;
    QVERIFY(shown.ready());
    // The "view focused" row checks that the view does not swallow Escape before the window gets
    // it.
    if (viewFocused) {
        QTest::mouseClick(shown.window->Memo, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(shown.window->Memo->hasFocus());
    }
    // Choosing the Russian charset and a font size gives the close something to save. The empty
    // read just after shows that nothing is written before Escape.
    shown.window->mnuRUSSIAN->trigger();
    shown.window->Memo->setFontPointSize(13);
    const QString settings = QStringLiteral("vellumo.ini");
    QVERIFY(shown.folder.read(settings).isEmpty());

    // Escape is sent to the window's handle, with Shift for the third row.
    QTest::keyClick(shown.handle(), Qt::Key_Escape, modifiers);

    QVERIFY(!shown.window->isVisible());
    const vellumo::ProfileFile file(shown.folder.fsPath(settings));
    // The Russian menu entry is stored as charset index 204. The stored width must equal the frame
    // width at the time of the check.
    QCOMPARE(file.readString("Charset", "Index").value_or(""), std::string("204"));
    QCOMPARE(file.readString("Font", "Size").value_or(""), std::string("13"));
    QCOMPARE(file.readString("Size", "Width").value_or(""),
             std::to_string(shown.window->frameGeometry().width()));
}

void KeyAndWheelScrollingTest::keysOfOtherWindowsAreNotTheMainWindows() {
    ShownWindow shown;
    QVERIFY(shown.ready());

    // A dialog's keys are its own: Esc there closes the dialog and leaves the window open.
    const std::pair<QAction*, QString> dialogs[] = {
        {shown.window->nmuFontSize, QStringLiteral("FontDialog")},
        {shown.window->mnuBGColor, QStringLiteral("ColorDialog")},
        {shown.window->mnuVellumo, QStringLiteral("fmAbout")},
    };
    // For each menu action a ModalWatcher waits for the dialog with that object name. It sends
    // Page Down and then Escape to the dialog's own window, and `sent` proves that the dialog
    // really came up. Afterwards the main window is still open and unscrolled, and the font size
    // and background are unchanged, so the Escape cancelled the dialog without applying anything.
    for (const auto& [entry, name] : dialogs) {
        bool sent = false;
        ModalWatcher watcher(name, [&](QWidget* dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_PageDown);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            sent = true;
        });
        entry->trigger();
        QVERIFY2(sent, qPrintable(entry->objectName()));
        QVERIFY(shown.window->isVisible());
        QCOMPARE(shown.moved(), 0LL);
        QCOMPARE(shown.window->Memo->fontPointSize(), 8);
        QCOMPARE(shown.window->Memo->backgroundColor(), vellumo::kNavy);
    }
    // Closing the dialogs wrote no settings.
    QVERIFY(shown.folder.read(QStringLiteral("vellumo.ini")).isEmpty());

    // An open menu takes the arrows and Esc.
    shown.window->activateWindow();
    // The dialogs took the activation, so it is restored before keys go to the main window again.
    QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
    // The popup opens asynchronously, so QTRY_VERIFY polls until Qt reports an active popup.
    shown.window->mnuFile->popup(shown.window->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(QApplication::activePopupWidget());
    // Both keys go to the main window's handle. With a popup open they must reach the popup: the
    // view does not move and Escape closes only the menu.
    pressKey(shown.handle(), Qt::Key_Down, {}, 0);
    pressKey(shown.handle(), Qt::Key_Escape, {}, 0);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(shown.moved(), 0LL);
    QVERIFY(shown.window->isVisible());

    // And so does the menu bar while it is walked by keyboard.
    shown.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
    // A bare Alt tap, press then release, with the release carrying AltModifier, puts the menu bar
    // into keyboard navigation; activeAction() confirms that.
    qt_handleKeyEvent(shown.handle(), QEvent::KeyPress, Qt::Key_Alt, {});
    qt_handleKeyEvent(shown.handle(), QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(shown.window->menuBar()->activeAction());
    pressKey(shown.handle(), Qt::Key_Escape, {}, 0);
    QVERIFY(shown.window->isVisible());
    QCOMPARE(shown.moved(), 0LL);
}

// Each trip runs twice, once with nothing focused and once with the view focused. A trip is a
// space-separated list of steps handled by the loop in the test.
void KeyAndWheelScrollingTest::keysAreTheWindowsAgainAfterAMenuTrip_data() {
    QTest::addColumn<bool>("viewFocused");
    QTest::addColumn<QString>("trip"); // keys pressed one after another; "click" opens File

    for (const bool focused : {false, true}) {
        const char* where = focused ? ", view focused" : "";
        QTest::addRow("Alt alone, Esc%s", where) << focused << QStringLiteral("Alt Esc");
        QTest::addRow("Alt twice%s", where) << focused << QStringLiteral("Alt Alt");
        QTest::addRow("Alt+C, Esc, Esc%s", where) << focused << QStringLiteral("Alt+C Esc Esc");
        QTest::addRow("Alt+C, Right, Esc, Esc%s", where)
            << focused << QStringLiteral("Alt+C Right Esc Esc");
        QTest::addRow("menu opened by mouse, Esc, Esc%s", where)
            << focused << QStringLiteral("click Esc Esc");
    }
}

void KeyAndWheelScrollingTest::keysAreTheWindowsAgainAfterAMenuTrip() {
    QFETCH(bool, viewFocused);
    QFETCH(QString, trip);

    ShownWindow shown;
    QVERIFY(shown.ready());
    if (viewFocused) {
        QTest::mouseClick(shown.window->Memo, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(shown.window->Memo->hasFocus());
        // The start mark is taken again after the click, so that only the trip's own effect on the
        // top line is measured.
        shown.startTop = shown.window->Memo->topLine();
    }
    QMenuBar* bar = shown.window->menuBar();
    // Each step is checked for scrolling and closing on its own; a step not named below does
    // nothing but process events.
    for (const QString& step : trip.split(QLatin1Char(' '))) {
        if (step == QLatin1String("Alt")) {
            // A bare Alt tap, as in keysOfOtherWindowsAreNotTheMainWindows.
            qt_handleKeyEvent(shown.handle(), QEvent::KeyPress, Qt::Key_Alt, {});
            qt_handleKeyEvent(shown.handle(), QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        } else if (step == QLatin1String("Alt+C")) {
            pressKey(shown.handle(), Qt::Key_C, Qt::AltModifier, 0);
        } else if (step == QLatin1String("Right")) {
            pressKey(shown.handle(), Qt::Key_Right, {}, 0);
        } else if (step == QLatin1String("Esc")) {
            pressKey(shown.handle(), Qt::Key_Escape, {}, 0);
        } else if (step == QLatin1String("click")) {
            // Clicks the centre of File's entry in the bar, then waits for its popup to open.
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(shown.window->mnuFile->menuAction()).center());
            QTRY_VERIFY(QApplication::activePopupWidget());
        }
        QCoreApplication::processEvents();
        // The trip itself neither scrolls nor closes.
        QVERIFY2(shown.window->isVisible(), qPrintable(step));
        QCOMPARE(shown.moved(), 0LL);
    }
    // Once the trip is over, no popup and no menu-bar entry may stay active.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(!bar->activeAction());
    // The focus is back where it was, never left on the menu bar.
    QVERIFY(shown.window->focusWidget() != bar);
    QCOMPARE(shown.window->Memo->hasFocus(), viewFocused);

    // One Page Down moving exactly one page, and Escape then closing, show that the window handles
    // keys again after the trip.
    pressKey(shown.handle(), Qt::Key_PageDown, {}, 0);
    QCOMPARE(shown.moved(), shown.rows());
    pressKey(shown.handle(), Qt::Key_Escape, {}, 0);
    QVERIFY(!shown.window->isVisible());
}

// Each notch of 120 units moves 3 lines, and a negative delta, towards the user, scrolls down.
// Units add up across events and a line move happens only per whole notch. For example, 60, −120,
// −60 sums to +60, −60 and −120, so nothing moves until the third event. Eight steps of −15 reach
// −120 on the eighth. −200 moves one notch and carries 80 over, so a further −40 makes −240, two
// notches, 6 lines. Modifiers and the status bar change nothing.
void KeyAndWheelScrollingTest::wheel_data() {
    QTest::addColumn<QList<int>>("deltas"); // vertical wheel units, one event each
    QTest::addColumn<QList<int>>("moved");  // lines moved after each event
    QTest::addColumn<QString>("over");      // the child the mouse is over
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    const Qt::KeyboardModifiers none;
    const QString view = QStringLiteral("Memo");
    QTest::newRow("a notch towards the user") << QList<int>{-120} << QList<int>{3} << view << none;
    QTest::newRow("a notch away") << QList<int>{120} << QList<int>{-3} << view << none;
    QTest::newRow("two half notches") << QList<int>{-60, -60} << QList<int>{0, 3} << view << none;
    QTest::newRow("three notches at once") << QList<int>{-360} << QList<int>{9} << view << none;
    QTest::newRow("the sum is never cleared")
        << QList<int>{60, -120, -60} << QList<int>{0, 0, 3} << view << none;
    QTest::newRow("a touchpad's small steps")
        << QList<int>(8, -15) << QList<int>{0, 0, 0, 0, 0, 0, 0, 3} << view << none;
    QTest::newRow("a remainder carries over")
        << QList<int>{-200, -40} << QList<int>{3, 6} << view << none;
    QTest::newRow("over the status bar") << QList<int>{-120, 120, 120} << QList<int>{3, 0, -3}
                                         << QStringLiteral("StatusBar") << none;
    QTest::newRow("Shift and Ctrl held")
        << QList<int>{-120} << QList<int>{3} << view
        << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier);
    QTest::newRow("Shift held") << QList<int>{-120} << QList<int>{3} << view
                                << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl held") << QList<int>{120} << QList<int>{-3} << view
                               << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt held") << QList<int>{-120, 120, 120} << QList<int>{3, 0, -3} << view
                              << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Alt held over the status bar")
        << QList<int>{-120} << QList<int>{3} << QStringLiteral("StatusBar")
        << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Shift, Ctrl and Alt held")
        << QList<int>{-60, -60} << QList<int>{0, 3} << view
        << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

void KeyAndWheelScrollingTest::wheel() {
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, moved);
    QFETCH(QString, over);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    ShownWindow shown;
    QVERIFY(shown.ready());
    // Looks the child up by object name, "Memo" or "StatusBar"; a wrong name fails at the QVERIFY
    // below.
    auto* child = shown.window->findChild<QWidget*>(over);
    QVERIFY(child);
    const QPoint at = inWindow(*shown.window, child, child->rect().center());
    // Qt on X11 hands a turn made with Alt held over as a sideways one.
    const bool sideways = modifiers & Qt::AltModifier;
    for (int i = 0; i < deltas.size(); ++i) {
        const int delta = deltas.at(i);
        // For the Alt rows the turn is sent as a horizontal delta. The data still expects vertical
        // movement, so the window treats it as the vertical wheel.
        turnWheel(shown.handle(), at, sideways ? QPoint(delta, 0) : QPoint(0, delta), modifiers);
        // The expected values are cumulative: each is the total movement from startTop after that
        // event.
        QCOMPARE(shown.moved(), moved.at(i));
    }
    // Only the vertical wheel scrolls vertically, and never sideways.
    QCOMPARE(shown.window->Memo->leftColumn(), std::size_t{0});

    // The view's own handling still scrolls sideways for a tilted wheel.
    const long long before = shown.moved();
    // A horizontal turn without Alt, over the view: the view scrolls sideways and the top line
    // stays where it was.
    turnWheel(shown.handle(), inWindow(*shown.window, shown.window->Memo, QPoint(20, 20)),
              QPoint(-120, 0));
    QVERIFY(shown.window->Memo->leftColumn() > 0);
    QCOMPARE(shown.moved(), before);
}

QTEST_MAIN(KeyAndWheelScrollingTest)
#include "KeyAndWheelScrollingTest.moc"
