/*
 * Drives the main viewer window through Qt Test: each slot builds a TfmMain against a settings
 * file in a fresh temporary folder, acts on it through menu actions, synthetic mouse, key and drag
 * events or dialog watchers, and checks the view, the status bar and what a close writes back.
 * makeWindow and openedWindow are the shared ways in. A file given as the first argument loads
 * while the window is built, but the dialog and drop paths need a window already exposed. Each
 * ModalWatcher must exist before the action that raises its dialog. The art tests read in slices
 * on the event loop and wait on the artRead signal or on readingArt.
 */
#include "gui/TfmMain.h"

#include "WindowTestSupport.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"
#include "gui/TextView.h"
#include "support/SauceBytes.h"
#include "support/UnicodeBytes.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEvent>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using vellumo::TextView;
using vellumo::TfmMain;
using vellumo::test::cellHasPixel;
using vellumo::test::cellPixels;
using vellumo::test::grabbed;
using vellumo::test::ModalWatcher;
using vellumo::test::QtTempFolder;

namespace {

// Status text the window has at start-up and keeps after a command-line load; many tests compare
// against it to prove a path left the status bar alone.
const QString kInitialStatus = QStringLiteral("Double click for select file");

// The settings file always has the same name inside the folder, so a test that writes it before
// this call controls what the window starts with. An empty first argument becomes an empty path,
// and with it the window starts with no document, as startUpAppliesSettings checks.
std::unique_ptr<TfmMain> makeWindow(const QtTempFolder& folder, const QString& firstArgument = {}) {
    return std::make_unique<TfmMain>(
        folder.fsPath(QStringLiteral("vellumo.ini")),
        firstArgument.isEmpty() ? std::filesystem::path() : vellumo::test::toPath(firstArgument));
}

// Joins the object names of every checked charset action, so two checked entries give a
// run-together name that fails any comparison with a single entry's name, and none checked gives
// an empty string.
QString checkedCharsetEntry(const TfmMain& window) {
    QString name;
    for (QAction* action : window.mnuCharset->actions()) {
        if (action->isChecked()) {
            name += action->objectName();
        }
    }
    return name;
}

// Turns a menu's actions into comparable captions: '&' mnemonic markers are removed and each
// separator becomes "-", so the menu tests can compare whole lists of plain text.
QStringList plainCaptions(const QList<QAction*>& actions) {
    QStringList captions;
    for (QAction* action : actions) {
        captions << (action->isSeparator() ? QStringLiteral("-")
                                           : QString(action->text()).remove(QLatin1Char('&')));
    }
    return captions;
}

// Accepts the open dialog on `file`, or cancels it when `file` is empty.
std::function<void(QWidget*)> chooseInDialog(const QString& file) {
    return [file](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        if (file.isEmpty()) {
            // Cancelling leaves the document, the status bar and the dialog's remembered state as
            // they were, which openCommand and openDialogRemembersTheLastFile rely on.
            dialog->reject();
        } else {
            // Typed as a user would: the dialog keeps a focused name field as it is.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(file);
            // Accepting with the name typed in hands the file to the window the same way a user's
            // choice would.
            static_cast<QDialog*>(dialog)->accept();
        }
    };
}

// Accepts the message box it is given and, if a list is passed, records the box's text first so
// the test can check what the report said. On a widget that is not a message box, QVERIFY records
// the failure and leaves the lambda without accepting anything.
std::function<void(QWidget*)> acceptReport(QStringList* texts = nullptr) {
    return [texts](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        if (texts) {
            *texts << box->text();
        }
        box->accept();
    };
}

} // namespace

// QTEST_MAIN runs each private slot as a test function in turn; a slot ending in _data supplies
// the rows for the slot of the same name without that suffix.
class TfmMainTest : public QObject {
    Q_OBJECT

private slots:
    void startUpAppliesSettings_data();
    void startUpAppliesSettings();
    void firstArgumentIsLoadedWithoutTouchingTheStatusBar();
    void unopenableFirstArgumentIsReportedOnceBeforeTheWindowShows();
    void closeWritesAllEightKeys();
    void storedPlaceIsStoredBack_data();
    void storedPlaceIsStoredBack();
    void failedWriteKeepsTheWindowOpenOnceAndTheNextCloseTriesAgain();
    void chosenCharsetComesBackAtTheNextStart();
    void openCommand_data();
    void openCommand();
    void openDialogRemembersTheLastFile();
    void openDialogSettings();
    void openDialogStandsOnTheMonitor();
    void doubleClickInTheViewOpensTheDialog();
    void droppedFilesOpenTheFirstLocalOne();
    void charsetSwitch_data();
    void charsetSwitch();
    void clickingTheCheckedEntryKeepsItChecked();
    void windowLayout();
    void menus_data();
    void menus();
    void mnemonicsReachEveryEntry();
    void everyLoadShowsUnicodeAsDetected_data();
    void everyLoadShowsUnicodeAsDetected();
    void unicodeBelongsToTheFileAndIsNeverStored();
    void switchingBetweenUnicodeAndCharsetsKeepsTheBytes();
    void sauceRecordShowsInTheStatusBarToolTip();
    void ansiArtOpensInColor_data();
    void ansiArtOpensInColor();
    void unicodeAppliesToTextFilesOnly();
    void cutArtIsToldInTheStatusBar();
    void aMissingScreenFontIsToldOnce();
    void aFontStandingInForIbmsGlyphsIsToldOnceOnStandardError();
    void aLargeFileReachesItsEndByTheKeys_data();
    void aLargeFileReachesItsEndByTheKeys();
    void lateCursorMovesRedrawTheFirstRows();
    void theRowCapReachedWhileShownIsToldOnce();
    void openingAnotherFileOrClosingStopsTheReading();
    void windowIconHasEverySize();
    void menuIcons_data();
    void menuIcons();
};

// Each row gives the settings file's bytes and the start-up state they must produce: the outer
// frame rectangle, the charset code, the checked charset entry, the font size and the two colors.
// An empty file means a first run, whose defaults are 570 x 410 at 0,0, charset 255 with the OEM
// entry checked, size 8, text 0xFFFF00 and background 0x800000.
void TfmMainTest::startUpAppliesSettings_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<uint>("fontColor");
    QTest::addColumn<uint>("backgroundColor");

    QTest::newRow("first run") << QByteArray() << QRect(0, 0, 570, 410) << 255 << "mnuOEM" << 8
                               << 0xFFFF00U << 0x800000U;
    QTest::newRow("stored values")
        << QByteArray("[Position]\nTop=20\nLeft=30\n[Size]\nHeight=300\nWidth=400\n"
                      "[Charset]\nIndex=204\n[Font]\nSize=12\nColor=255\n"
                      "[Background]\nColor=0\n")
        << QRect(30, 20, 400, 300) << 204 << "mnuRUSSIAN" << 12 << 0xFFU << 0U;
    // 0xCC is 204, so a hexadecimal index gives the same charset and checked entry as the decimal
    // one in the row above.
    QTest::newRow("hexadecimal charset")
        << QByteArray("[Charset]\nIndex=0xCC\n") << QRect(0, 0, 570, 410) << 204 << "mnuRUSSIAN"
        << 8 << 0xFFFF00U << 0x800000U;
    // 300 keeps only its low byte: 300 - 256 = 44. No menu entry has code 44, so the view takes 44
    // while the OEM entry stays the checked one.
    QTest::newRow("charset no entry has")
        << QByteArray("[Charset]\nIndex=300\n") << QRect(0, 0, 570, 410) << 44 << "mnuOEM" << 8
        << 0xFFFF00U << 0x800000U;
    // 0xFFFFFFFF is -1 as a signed int, whose low byte is 255, the first-run charset, so the row
    // matches the defaults entirely.
    QTest::newRow("charset -1") << QByteArray("[Charset]\nIndex=0xFFFFFFFF\n")
                                << QRect(0, 0, 570, 410) << 255 << "mnuOEM" << 8 << 0xFFFF00U
                                << 0x800000U;
    // A place a few pixels from the top-left corner snaps to 0,0, while the next row shows that
    // 10,10 is far enough in to be kept.
    QTest::newRow("snap near the top-left")
        << QByteArray("[Position]\nTop=5\nLeft=7\n") << QRect(0, 0, 570, 410) << 255 << "mnuOEM"
        << 8 << 0xFFFF00U << 0x800000U;
    QTest::newRow("no snap further in")
        << QByteArray("[Position]\nTop=10\nLeft=10\n") << QRect(10, 10, 570, 410) << 255 << "mnuOEM"
        << 8 << 0xFFFF00U << 0x800000U;
    // The offscreen screen is 800 x 800; each start-up move snaps against the window's real
    // outer size at that moment, the default 570 x 410.
    QTest::newRow("flush with the right edge")
        << QByteArray("[Position]\nLeft=230\n[Size]\nWidth=570\n") << QRect(230, 0, 570, 410) << 255
        << "mnuOEM" << 8 << 0xFFFF00U << 0x800000U;
    // At start-up the window is 410 high, so Top=395 puts its bottom at 805, five past the
    // 800-high screen; it snaps up to 390, where the bottom sits flush at 800.
    QTest::newRow("bottom edge just past the screen's")
        << QByteArray("[Position]\nTop=395\n") << QRect(0, 390, 570, 410) << 255 << "mnuOEM" << 8
        << 0xFFFF00U << 0x800000U;
    // Top=450 puts the bottom at 860, 60 past the screen's edge, too far to snap, so the window
    // stays where it was stored.
    QTest::newRow("top near the bottom, far from the edge")
        << QByteArray("[Position]\nTop=450\n") << QRect(0, 450, 570, 410) << 255 << "mnuOEM" << 8
        << 0xFFFF00U << 0x800000U;
    // A size of its own keeps a window stored near the right or bottom edge where it was.
    QTest::newRow("five from the bottom at a stored height")
        << QByteArray("[Position]\nTop=495\nLeft=100\n[Size]\nHeight=300\n")
        << QRect(100, 495, 570, 300) << 255 << "mnuOEM" << 8 << 0xFFFF00U << 0x800000U;
    // At the move the window is still 410 high, so Top=300 gives a bottom of 710, far from 800,
    // and no snap happens; the stored height of 499 comes after, leaving the final bottom one
    // pixel above the screen's edge.
    QTest::newRow("one from the bottom at a stored height")
        << QByteArray("[Position]\nTop=300\n[Size]\nHeight=499\n") << QRect(0, 300, 570, 499) << 255
        << "mnuOEM" << 8 << 0xFFFF00U << 0x800000U;
    // With the default width at the move, Left=495 gives a right edge at 1065, far past 800, so
    // Left is kept; the stored width of 300 then puts the right edge at 795.
    QTest::newRow("five from the right at a stored width")
        << QByteArray("[Position]\nTop=100\nLeft=495\n[Size]\nWidth=300\n")
        << QRect(495, 100, 300, 410) << 255 << "mnuOEM" << 8 << 0xFFFF00U << 0x800000U;
    // A place on no screen at all is kept as stored; nothing moves the window back onto a screen.
    QTest::newRow("position outside every screen")
        << QByteArray("[Position]\nTop=3000\nLeft=9000\n") << QRect(9000, 3000, 570, 410) << 255
        << "mnuOEM" << 8 << 0xFFFF00U << 0x800000U;
    // "-$10" is read as a negative hexadecimal 10, so the view gets the font size -16 and keeps it
    // rather than falling back to 8.
    QTest::newRow("odd font size kept")
        << QByteArray("[Font]\nSize=-$10\n") << QRect(0, 0, 570, 410) << 255 << "mnuOEM" << -16
        << 0xFFFF00U << 0x800000U;
}

// The settings file is written only for rows that have bytes, so an empty row starts with no file
// at all. frameGeometry includes the window frame, which is why the expected rectangles are the
// outer place and size that the settings describe.
void TfmMainTest::startUpAppliesSettings() {
    QFETCH(QByteArray, ini);
    QFETCH(QRect, outer);
    QFETCH(int, charset);
    QFETCH(QString, checked);
    QFETCH(int, fontSize);
    QFETCH(uint, fontColor);
    QFETCH(uint, backgroundColor);

    QtTempFolder folder;
    if (!ini.isEmpty()) {
        folder.write(QStringLiteral("vellumo.ini"), ini.toStdString());
    }
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QCOMPARE(window->frameGeometry(), outer);
    QCOMPARE(int(window->Memo->charset()), charset);
    QCOMPARE(checkedCharsetEntry(*window), checked);
    QCOMPARE(window->Memo->fontPointSize(), fontSize);
    QCOMPARE(window->Memo->textColor(), fontColor);
    QCOMPARE(window->Memo->backgroundColor(), backgroundColor);
    QCOMPARE(window->statusText(), kInitialStatus);
    QVERIFY(window->Memo->document().empty());
}

// A CR LF pair, a lone LF and a lone CR each end a line, so "A\r\nB\nC\rD" gives four lines with
// "D" last. The file is read while the window is built, before it is ever shown, and that load
// leaves the status text as it was.
void TfmMainTest::firstArgumentIsLoadedWithoutTouchingTheStatusBar() {
    QtTempFolder folder;
    const QString file = folder.write(QStringLiteral("art.nfo"), "A\r\nB\nC\rD");
    auto window = makeWindow(folder, file);
    QCOMPARE(window->Memo->document().lineCount(), std::size_t{4});
    QCOMPARE(window->Memo->lineText(3), QStringLiteral("D"));
    QCOMPARE(window->statusText(), kInitialStatus);
}

// The settings still apply when the first argument cannot be opened, as charset 204 and size 11
// show. The watcher notes whether a visible top-level window named fmMain exists when the report
// appears, so windowHidden stays true only if the report comes before the window shows.
void TfmMainTest::unopenableFirstArgumentIsReportedOnceBeforeTheWindowShows() {
    QtTempFolder folder;
    folder.write(QStringLiteral("vellumo.ini"), "[Charset]\nIndex=204\n[Font]\nSize=11\n");
    const QString missing = folder.path(QStringLiteral("missing.nfo"));
    QStringList texts;
    bool windowHidden = true;
    ModalWatcher watcher(QStringLiteral("errorReport"), [&](QWidget* box) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("fmMain") && top->isVisible()) {
                windowHidden = false;
            }
        }
        // Builds the accepting handler and calls it on the box at once, recording the report's
        // text.
        acceptReport (&texts)(box);
    });

    auto window = makeWindow(folder, missing);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Leaves time for a late second report to appear, so a count of exactly one means something.
    QTest::qWait(100);

    QCOMPARE(watcher.count(), 1);
    QVERIFY(windowHidden);
    QVERIFY2(texts.first().contains(missing), qPrintable(texts.first()));
    QCOMPARE(int(window->Memo->charset()), 204);
    QCOMPARE(window->Memo->fontPointSize(), 11);
    QVERIFY(window->Memo->document().empty());
    QCOMPARE(window->statusText(), kInitialStatus);
}

// A close writes all eight keys, keeps a section the window does not use, and keeps the leading
// comment line. The expected values are the stored position 20,30 and the first-run defaults for
// the rest; 16776960 and 8388608 are 0xFFFF00 and 0x800000, the default text and background
// colors, written in decimal.
void TfmMainTest::closeWritesAllEightKeys() {
    QtTempFolder folder;
    folder.write(QStringLiteral("vellumo.ini"),
                 "; kept\n[Position]\nTop=20\nLeft=30\n[Other]\nKey=value\n");
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->close());

    const vellumo::ProfileFile file(folder.fsPath(QStringLiteral("vellumo.ini")));
    const std::pair<const char*, const char*> keys[] = {
        {"Position", "Top"},  {"Position", "Left"}, {"Size", "Height"}, {"Size", "Width"},
        {"Charset", "Index"}, {"Font", "Size"},     {"Font", "Color"},  {"Background", "Color"},
    };
    const char* expected[] = {"20", "30", "410", "570", "255", "8", "16776960", "8388608"};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const auto value = file.readString(keys[i].first, keys[i].second);
        QVERIFY2(value.has_value(), keys[i].second);
        QCOMPARE(QString::fromStdString(*value), QString::fromLatin1(expected[i]));
    }
    QCOMPARE(file.readString("Other", "Key").value_or(""), std::string("value"));
    QVERIFY(folder.read(QStringLiteral("vellumo.ini")).startsWith("; kept\n"));
}

// Rows cover places near the bottom and right edges at a stored size, the int extremes 2147483647
// and -2147483648, which must come back unchanged as text, and a place near the top-left that was
// snapped at start-up and is written back as 0,0.
void TfmMainTest::storedPlaceIsStoredBack_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected"); // Top, Left, Height, Width written at the close

    QTest::newRow("five from the bottom at a stored height")
        << QByteArray("[Position]\nTop=495\nLeft=100\n[Size]\nHeight=300\nWidth=570\n")
        << QStringList{u"495"_s, u"100"_s, u"300"_s, u"570"_s};
    QTest::newRow("five from the right at a stored width")
        << QByteArray("[Position]\nTop=100\nLeft=495\n[Size]\nHeight=410\nWidth=300\n")
        << QStringList{u"100"_s, u"495"_s, u"410"_s, u"300"_s};
    QTest::newRow("largest left") << QByteArray("[Position]\nTop=100\nLeft=2147483647\n")
                                  << QStringList{u"100"_s, u"2147483647"_s, u"410"_s, u"570"_s};
    QTest::newRow("smallest top") << QByteArray("[Position]\nTop=-2147483648\nLeft=100\n")
                                  << QStringList{u"-2147483648"_s, u"100"_s, u"410"_s, u"570"_s};
    QTest::newRow("snapped near the top-left") << QByteArray("[Position]\nTop=5\nLeft=7\n")
                                               << QStringList{u"0"_s, u"0"_s, u"410"_s, u"570"_s};
}

// A window the user did not move stores back the place it was given at start-up, wherever the
// window system keeps it.
void TfmMainTest::storedPlaceIsStoredBack() {
    // A key missing from the written file reads as "-", so it fails the comparison visibly instead
    // of shortening the list.
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);

    QtTempFolder folder;
    folder.write(QStringLiteral("vellumo.ini"), ini.toStdString());
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->close());

    const vellumo::ProfileFile file(folder.fsPath(QStringLiteral("vellumo.ini")));
    const std::pair<const char*, const char*> keys[] = {
        {"Position", "Top"}, {"Position", "Left"}, {"Size", "Height"}, {"Size", "Width"}};
    QStringList written;
    for (const auto& [section, key] : keys) {
        written << QString::fromStdString(file.readString(section, key).value_or("-"));
    }
    QCOMPARE(written, expected);
}

// The window must refuse the close once, show exactly one report naming the settings file, and
// stay visible. After the cause is removed, a second close writes the file with no further report.
void TfmMainTest::failedWriteKeepsTheWindowOpenOnceAndTheNextCloseTriesAgain() {
    QtTempFolder folder;
    // A settings file whose folder is a plain file cannot be written, whoever runs the test.
    folder.write(QStringLiteral("blocked"), "");
    const auto settings = folder.fsPath(QStringLiteral("blocked")) / "vellumo.ini";
    TfmMain window(settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList texts;
    ModalWatcher watcher(QStringLiteral("errorReport"), acceptReport(&texts));
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(watcher.count(), 1);
    QVERIFY2(texts.first().contains(QStringLiteral("vellumo.ini")), qPrintable(texts.first()));

    // The cause gone, the next close writes the settings.
    QVERIFY(QFile::remove(folder.path(QStringLiteral("blocked"))));
    // Replacing the plain file with a folder of the same name makes the settings path writable for
    // the second close.
    QVERIFY(QDir(folder.path(QString())).mkdir(QStringLiteral("blocked")));
    QVERIFY(window.close());
    QCOMPARE(watcher.count(), 1);
    QVERIFY(std::filesystem::exists(settings));
}

// The inner block destroys the first window before the file is read back, so what is checked is
// what its close wrote: code 204 for the Russian entry. The second window reads that value back
// and checks the same entry. Neither window has to be shown.
void TfmMainTest::chosenCharsetComesBackAtTheNextStart() {
    QtTempFolder folder;
    {
        auto window = makeWindow(folder);
        window->mnuRUSSIAN->trigger();
        QVERIFY(window->close());
    }
    const vellumo::ProfileFile file(folder.fsPath(QStringLiteral("vellumo.ini")));
    QCOMPARE(file.readString("Charset", "Index").value_or(""), std::string("204"));
    auto window = makeWindow(folder);
    QCOMPARE(checkedCharsetEntry(*window), QStringLiteral("mnuRUSSIAN"));
    QCOMPARE(int(window->Memo->charset()), 204);
}

// "fifo" is a named pipe that nothing writes to; it is the one choice expected to bring up an
// error report and leave the old document in place.
void TfmMainTest::openCommand_data() {
    QTest::addColumn<QString>("choice"); // "file", "empty", "fifo" or "" for cancel
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("reports");

    QTest::newRow("a file") << "file" << true << 0;
    QTest::newRow("an empty file") << "empty" << true << 0;
    QTest::newRow("cancel") << "" << false << 0;
    QTest::newRow("a file that cannot be read") << "fifo" << false << 1;
}

// The test first opens before.nfo to set a known previous state and scrolls it down one line, so
// that after the second open topLine 0 shows that a new load starts at the top. A failed open or a
// cancel must leave both the old status text and the old first line, "old".
void TfmMainTest::openCommand() {
    QFETCH(QString, choice);
    QFETCH(bool, opens);
    QFETCH(int, reports);

    QtTempFolder folder;
    const QString before = folder.write(QStringLiteral("before.nfo"), "old\nlines");
    folder.write(QStringLiteral("file.nfo"), "A\xC9\r\nB");
    folder.write(QStringLiteral("empty.nfo"), "");
    QVERIFY(::mkfifo(QFile::encodeName(folder.path(QStringLiteral("fifo.nfo"))).constData(),
                     0600) == 0);
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    {
        // The block ends this watcher's life before another watcher for the same dialog is made
        // below.
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(before));
        window->mnuOpen->trigger();
    }
    QCOMPARE(window->statusText(), before);
    window->Memo->scrollStep(TextView::ScrollStep::LineDown);

    const QString chosen =
        choice.isEmpty() ? QString() : folder.path(choice + QStringLiteral(".nfo"));
    ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(chosen));
    ModalWatcher report(QStringLiteral("errorReport"), acceptReport());
    window->mnuOpen->trigger();

    QCOMPARE(dialog.count(), 1);
    QCOMPARE(report.count(), reports);
    if (opens) {
        QCOMPARE(window->statusText(), chosen);
        // "A\xC9\r\nB" is two lines, while an empty file still opens, with zero lines.
        QCOMPARE(window->Memo->document().lineCount(), std::size_t(choice == u"empty"_s ? 0 : 2));
        QCOMPARE(window->Memo->topLine(), std::size_t{0});
    } else {
        QCOMPARE(window->statusText(), before);
        QCOMPARE(window->Memo->lineText(0), QStringLiteral("old"));
    }
}

// The first showing switches to the second filter and accepts first.diz. The loop then runs two
// cancelled showings, and each one changes the directory and the filter before cancelling, yet the
// next showing still offers first.diz, the "All files" filter and that file's folder. Only an
// accepted choice is remembered.
void TfmMainTest::openDialogRemembersTheLastFile() {
    QtTempFolder folder;
    const QString first = folder.write(QStringLiteral("first.diz"), "x");
    auto window = makeWindow(folder);
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), [&](QWidget* widget) {
            auto* openDialog = qobject_cast<QFileDialog*>(widget);
            openDialog->selectNameFilter(openDialog->nameFilters().at(1));
            chooseInDialog(first)(widget);
        });
        window->mnuOpen->trigger();
    }
    QStringList offered;
    QString filter;
    QString directory;
    for (const QString& answer : {QString(), QString()}) {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), [&](QWidget* widget) {
            auto* openDialog = qobject_cast<QFileDialog*>(widget);
            offered = openDialog->selectedFiles();
            filter = openDialog->selectedNameFilter();
            directory = openDialog->directory().absolutePath();
            openDialog->setDirectory(QDir::rootPath());
            openDialog->selectNameFilter(openDialog->nameFilters().at(0));
            chooseInDialog(answer)(widget);
        });
        window->mnuOpen->trigger();
        // A cancelled showing changes nothing the next one offers.
        QCOMPARE(offered, QStringList{first});
        QCOMPARE(filter, QStringLiteral("All files (*.*)"));
        QCOMPARE(directory, QFileInfo(first).absolutePath());
    }
}

// The watcher checks the dialog's fixed set-up: the window's own OpenDialog object, existing files
// only, the Qt dialog instead of a native one, hidden files listed, a size grip, no preselected
// file, and the two filters with the first one current. Files are written before the trigger so
// the listing below has something to show.
void TfmMainTest::openDialogSettings() {
    QtTempFolder folder;
    auto window = makeWindow(folder);
    ModalWatcher watcher(QStringLiteral("OpenDialog"), [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        QCOMPARE(dialog, window->OpenDialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(dialog->filter() & QDir::Hidden);
        QVERIFY(dialog->isSizeGripEnabled());
        QVERIFY(dialog->selectedFiles().isEmpty());
        auto* combo = widget->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(combo);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) {
            shown << combo->itemText(i);
        }
        QCOMPARE(shown, (QStringList{u"NFO, DIZ, ASC files (*.nfo, *.diz, *.asc)"_s,
                                     u"All files (*.*)"_s}));
        QCOMPARE(combo->currentIndex(), 0);

        // The first filter lists the three kinds whatever the case of their names, and hidden
        // files; the second lists everything.
        auto* list = widget->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list);
        dialog->setDirectory(folder.path(QString()));
        // Reads the names the list view shows under its root, sorted and joined with spaces, so
        // the comparison does not depend on the order the model fills in.
        const auto listed = [list] {
            QStringList names;
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row) {
                names << list->model()->index(row, 0, root).data().toString();
            }
            names.sort();
            return names.join(QLatin1Char(' '));
        };
        // The file model fills in after setDirectory, so QTRY_COMPARE retries the comparison until
        // it holds or the timeout passes. Only the three kinds show here, whatever their case,
        // including the hidden one; notes.txt and the settings file do not.
        QTRY_COMPARE(listed(), QStringLiteral(".hidden.asc LOUD.NFO quiet.diz"));
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        QTRY_COMPARE(listed(),
                     QStringLiteral(".hidden.asc LOUD.NFO notes.txt quiet.diz vellumo.ini"));
        dialog->reject();
    });
    for (const char* name : {"LOUD.NFO", "quiet.diz", ".hidden.asc", "notes.txt"}) {
        folder.write(QString::fromLatin1(name), "x");
    }
    folder.write(QStringLiteral("vellumo.ini"), "");
    window->mnuOpen->trigger();
    QCOMPARE(watcher.count(), 1);
}

// Each showing records where the dialog's frame stands and computes the expected place from the
// outer size it has at that showing. For example, on an 800 x 800 monitor a 600 x 400 dialog
// belongs at x = (800 - 600) / 2 = 100 and y = (800 - 400) / 3 = 133. The first showing shrinks
// the dialog by 100 x 90, so the second checks that its placement uses the new size.
void TfmMainTest::openDialogStandsOnTheMonitor() {
    QtTempFolder folder;
    // A window off the monitor's middle, so that a dialog centred on it would stand elsewhere.
    folder.write(QStringLiteral("vellumo.ini"), "[Position]\nTop=300\nLeft=200\n");
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect monitor = window->screen()->geometry();

    // Across the monitor's middle, a third of the spare height above it; the second showing
    // reckons with the size the user gave the dialog in the first.
    QList<QPoint> placed;
    QList<QPoint> expected;
    ModalWatcher watcher(QStringLiteral("OpenDialog"), [&](QWidget* dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QSize outer = dialog->frameGeometry().size();
        placed << dialog->frameGeometry().topLeft();
        expected << monitor.topLeft() + QPoint((monitor.width() - outer.width()) / 2,
                                               (monitor.height() - outer.height()) / 3);
        dialog->resize(dialog->width() - 100, dialog->height() - 90);
        qobject_cast<QDialog*>(dialog)->reject();
    });
    window->mnuOpen->trigger();
    window->mnuOpen->trigger();
    QCOMPARE(watcher.count(), 2);
    QCOMPARE(placed, expected);
}

// A left double-click in the middle of the view must raise the open dialog; QTRY_COMPARE waits
// because the dialog may open only once the click has been handled.
void TfmMainTest::doubleClickInTheViewOpensTheDialog() {
    QtTempFolder folder;
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog({}));
    QTest::mouseDClick(window->Memo, Qt::LeftButton, {}, window->Memo->rect().center());
    QTRY_COMPARE(dialog.count(), 1);
}

// The URL list starts with a remote URL, which must be passed over: the first local file is the
// one opened, not the second. The enter and drop events must both be accepted, and the status text
// becomes the opened path.
void TfmMainTest::droppedFilesOpenTheFirstLocalOne() {
    QtTempFolder folder;
    const QString first = folder.write(QStringLiteral("first.asc"), "first");
    const QString second = folder.write(QStringLiteral("second.asc"), "second");
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QMimeData mime;
    mime.setUrls({QUrl(QStringLiteral("https://example.org/remote.nfo")),
                  QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    const QPoint centre = window->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &drop);
    QVERIFY(drop.isAccepted());

    QTRY_COMPARE(window->statusText(), first);
    QCOMPARE(window->Memo->lineText(0), QStringLiteral("first"));

    QMimeData remoteOnly;
    remoteOnly.setUrls({QUrl(QStringLiteral("https://example.org/remote.nfo"))});
    QDragEnterEvent refused(centre, Qt::CopyAction, &remoteOnly, Qt::LeftButton, {});
    // Clearing the flag first means a true result could only come from the window accepting the
    // event; a drag carrying only a remote URL must be refused.
    refused.ignore();
    QApplication::sendEvent(window.get(), &refused);
    QVERIFY(!refused.isAccepted());
}

// The first line is the bytes C9 CD 01. Each row gives the text they must show under that charset:
// only the OEM row shows byte 01 as a glyph, while the others keep it as U+0001.
void TfmMainTest::charsetSwitch_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");

    QTest::newRow("OEM") << "mnuOEM" << 255 << QStringLiteral("\u2554\u2550\u263A");
    QTest::newRow("ANSI") << "mnuANSI" << 0 << QStringLiteral("\u00C9\u00CD\u0001");
    QTest::newRow("Russian") << "mnuRUSSIAN" << 204 << QStringLiteral("\u0419\u041D\u0001");
    QTest::newRow("Greek") << "mnuGREEK" << 161 << QStringLiteral("\u0399\u039D\u0001");
}

// The 200 extra lines give the view enough rows for PageDown to move the top. The test steps
// through ANSI before the chosen entry, so the OEM row also has a real switch to make. After the
// switch, the stored bytes, the scroll position, the status text, the font size and the first-run
// aqua-on-navy colors must all be unchanged: only the view's decoding changes.
void TfmMainTest::charsetSwitch() {
    QFETCH(QString, entry);
    QFETCH(int, code);
    QFETCH(QString, shown);

    QtTempFolder folder;
    std::string bytes = "\xC9\xCD\x01\r\n";
    for (int i = 0; i < 200; ++i) {
        bytes += "line " + std::to_string(i) + "\r\n";
    }
    const QString file = folder.write(QStringLiteral("art.nfo"), bytes);
    auto window = makeWindow(folder, file);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->Memo->setFontPointSize(10);
    window->Memo->scrollStep(TextView::ScrollStep::PageDown);
    const std::size_t top = window->Memo->topLine();
    QVERIFY(top > 0);

    for (QAction* step : {window->mnuANSI, window->findChild<QAction*>(entry)}) {
        QVERIFY(step);
        step->trigger();
    }

    QCOMPARE(int(window->Memo->charset()), code);
    QCOMPARE(checkedCharsetEntry(*window), entry);
    QCOMPARE(window->Memo->lineText(0), shown);
    QCOMPARE(window->Memo->document().line(0), std::string_view("\xC9\xCD\x01"));
    QCOMPARE(window->Memo->topLine(), top);
    QCOMPARE(window->statusText(), kInitialStatus);
    QCOMPARE(window->Memo->fontPointSize(), 10);
    QCOMPARE(window->Memo->textColor(), vellumo::kAqua);
    QCOMPARE(window->Memo->backgroundColor(), vellumo::kNavy);
}

// Triggering the already checked entry must not uncheck it: OEM stays checked after one trigger,
// and THAI after two, with the view's charset at 222.
void TfmMainTest::clickingTheCheckedEntryKeepsItChecked() {
    QtTempFolder folder;
    auto window = makeWindow(folder);
    QVERIFY(window->mnuOEM->isChecked());
    window->mnuOEM->trigger();
    QCOMPARE(checkedCharsetEntry(*window), QStringLiteral("mnuOEM"));
    window->mnuTHAI->trigger();
    window->mnuTHAI->trigger();
    QCOMPARE(checkedCharsetEntry(*window), QStringLiteral("mnuTHAI"));
    QCOMPARE(int(window->Memo->charset()), 222);
}

// The view is the central widget, takes focus only by clicking, and sits wholly above a 19-pixel
// status bar that has a size grip.
void TfmMainTest::windowLayout() {
    QtTempFolder folder;
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vellumo"));
    QCOMPARE(window->centralWidget(), window->Memo);
    QCOMPARE(window->Memo->objectName(), QStringLiteral("Memo"));
    QCOMPARE(window->Memo->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(window->StatusBar->height(), 19);
    QVERIFY(window->StatusBar->isSizeGripEnabled());
    QCOMPARE(window->statusText(), kInitialStatus);
    QVERIFY(window->Memo->geometry().bottom() < window->StatusBar->geometry().top());
}

// The names column holds each entry's object name, or an empty string for an entry that opens a
// submenu, matching how menus() records names. The File menu's Associations entry is such a
// submenu, and it has a row of its own. Names such as nmuFontSize are compared exactly as they
// are.
void TfmMainTest::menus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("File") << "mnuFile" << u"File"_s
                          << QStringList{u"Open"_s, u"-"_s, u"Associations"_s, u"-"_s, u"Exit"_s}
                          << QStringList{u"mnuOpen"_s, u"mnuSeparator1"_s, u""_s,
                                         u"mnuSeparator2"_s, u"mnuExit"_s};
    QTest::newRow("Associations") << "mnuAssociate" << u"Associations"_s
                                  << QStringList{u"Register Shell Extensions"_s}
                                  << QStringList{u"mnuShellExt"_s};
    QTest::newRow("Charset")
        << "mnuCharset"
        << "Charset"
        << QStringList{u"OEM (DOS)"_s, u"-"_s,           u"ANSI"_s,          u"Shift JIS"_s,
                       u"Hangeul"_s,   u"GB 2312"_s,     u"Chinese Big 5"_s, u"Hebrew"_s,
                       u"Arabic"_s,    u"Greek"_s,       u"Turkish"_s,       u"Vietnamese"_s,
                       u"Thai"_s,      u"East Europe"_s, u"Russian"_s,       u"Mac"_s,
                       u"Baltic"_s,    u"-"_s,           u"Unicode"_s}
        << QStringList{u"mnuOEM"_s,         u"Separator3"_s,    u"mnuANSI"_s,
                       u"mnuSHIFTJIS"_s,    u"mnuHANGEUL"_s,    u"mnuGB2312"_s,
                       u"mnuCHINESEBIG5"_s, u"mnuHEBREW"_s,     u"mnuARABIC"_s,
                       u"mnuGREEK"_s,       u"mnuTURKISH"_s,    u"mnuVIETNAMESE"_s,
                       u"mnuTHAI"_s,        u"mnuEASTEUROPE"_s, u"mnuRUSSIAN"_s,
                       u"mnuMAC"_s,         u"mnuBALTIC"_s,     u"mnuUnicodeSeparator"_s,
                       u"mnuUnicode"_s};
    QTest::newRow("Options") << "mnuColor"
                             << "Options"
                             << QStringList{u"Font Size"_s, u"Font Color"_s, u"-"_s,
                                            u"Background Color"_s}
                             << QStringList{u"nmuFontSize"_s, u"mnuFontColor"_s,
                                            u"mnuOptionsSeparator"_s, u"mnuBGColor"_s};
    QTest::newRow("About") << "mnuAbout" << u"About"_s << QStringList{u"Vellumo"_s}
                           << QStringList{u"mnuVellumo"_s};
}

// Checks one menu's title, captions and object names, then the Exit caption with its mnemonic and
// the order of the menu bar's top-level entries.
void TfmMainTest::menus() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, names);

    QtTempFolder folder;
    auto window = makeWindow(folder);
    auto* found = window->findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(QString(found->title()).remove(QLatin1Char('&')), title);
    QCOMPARE(plainCaptions(found->actions()), entries);
    QStringList actual;
    for (QAction* action : found->actions()) {
        actual << (action->menu() ? QString() : action->objectName());
    }
    QCOMPARE(actual, names);
    QCOMPARE(window->mnuExit->text(), QStringLiteral("E&xit"));
    QCOMPARE(plainCaptions(window->menuBar()->actions()),
             (QStringList{u"File"_s, u"Charset"_s, u"Options"_s, u"About"_s}));
}

// Every entry that is not a separator must have a mnemonic unique among its siblings, checked menu
// by menu and down into each submenu. The recursion goes through a std::function so the lambda can
// call itself; each failure message names the menu the entry belongs to.
void TfmMainTest::mnemonicsReachEveryEntry() {
    QtTempFolder folder;
    auto window = makeWindow(folder);
    std::function<void(const QList<QAction*>&, const QString&)> check =
        [&](const QList<QAction*>& actions, const QString& where) {
            std::set<QString> seen;
            for (QAction* action : actions) {
                if (action->isSeparator()) {
                    continue;
                }
                const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
                QVERIFY2(!mnemonic.isEmpty(), qPrintable(where + u": "_s + action->text()));
                QVERIFY2(seen.insert(mnemonic.toString()).second,
                         qPrintable(where + u": "_s + action->text()));
                if (action->menu()) {
                    check(action->menu()->actions(), action->text());
                }
            }
        };
    check(window->menuBar()->actions(), QStringLiteral("menu bar"));
}

namespace {

// Box-drawing characters and a CJK character in UTF-8, with a CR LF in the middle, so every
// Unicode load must give two lines whose first is "╔═╗ 漢".
const std::string kBoxUtf8 = "╔═╗ 漢\r\n╚═╝";

// Opens a file the way `how` names: "command line", "dialog" or "drop"; returns the window.
std::unique_ptr<TfmMain> openedWindow(const QtTempFolder& folder, const QString& file,
                                      const QString& how) {
    // The command-line way returns a window that has never been shown, with the file already
    // loaded while the window was built.
    if (how == QLatin1String("command line")) {
        return makeWindow(folder, file);
    }
    auto window = makeWindow(folder);
    window->show();
    // A window that never becomes exposed is returned as it is, with no file opened, so the
    // caller's checks fail on the missing document.
    if (!QTest::qWaitForWindowExposed(window.get())) {
        return window;
    }
    if (how == QLatin1String("dialog")) {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(file));
        window->mnuOpen->trigger();
    } else {
        // Simulates dragging one local file onto the middle of the window: an enter event, then
        // the drop.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        const QPoint centre = window->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &drop);
        // The drop opens the file once the drag is over; the test looks at what came of it.
        static_cast<void>(QTest::qWaitFor([&] { return window->statusText() == file; }));
    }
    return window;
}

} // namespace

// Every row runs under each of the three ways a file arrives. The four Unicode encodings, one of
// them followed by a SAUCE trailer, must show as Unicode. DOS art with a trailer and plain ASCII
// must show in charset 204, the Russian entry the settings file sets.
void TfmMainTest::everyLoadShowsUnicodeAsDetected_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("firstLine");

    const auto bytes = [](const std::string& text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    // Builds one SAUCE trailer with a single comment line, shared by the rows that end in a
    // trailer.
    const std::string trailer = vellumo::test::sauceTrailer({}, {"Any comments go here."}, true);
    for (const QString& how : {u"command line"_s, u"dialog"_s, u"drop"_s}) {
        // Adds a row named after the way in and the kind of file, and returns it so the columns
        // can be streamed in.
        const auto row = [&](const char* kind) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(how), kind);
        };
        row("UTF-8") << how << bytes(kBoxUtf8) << u"mnuUnicode"_s << u"╔═╗ 漢"_s;
        row("UTF-8 with a mark") << how << bytes(vellumo::test::kUtf8Mark + kBoxUtf8)
                                 << u"mnuUnicode"_s << u"╔═╗ 漢"_s;
        row("UTF-16LE") << how
                        << bytes(vellumo::test::kUtf16LeMark + vellumo::test::utf16Le(kBoxUtf8))
                        << u"mnuUnicode"_s << u"╔═╗ 漢"_s;
        row("UTF-16BE and SAUCE") << how
                                  << bytes(vellumo::test::kUtf16BeMark +
                                           vellumo::test::utf16Be(kBoxUtf8) + trailer)
                                  << u"mnuUnicode"_s << u"╔═╗ 漢"_s;
        row("DOS art and SAUCE") << how << bytes("\xC9\xCD\xBB\r\n\xC8\xCD\xBC" + trailer)
                                 << u"mnuRUSSIAN"_s << u"ЙН»"_s;
        row("ASCII") << how << bytes("plain\r\ntext") << u"mnuRUSSIAN"_s << u"plain"_s;
    }
}

// Whichever way a file comes, a Unicode file shows as Unicode with "Unicode" checked, and any
// other file in the current charset with its entry checked; a SAUCE trailer never shows.
void TfmMainTest::everyLoadShowsUnicodeAsDetected() {
    // The charset stays 204 even while a Unicode file is shown: detecting Unicode switches
    // showsUnicode and the checked entry, not the stored charset. Two lines in every row also show
    // that no SAUCE trailer is added as text.
    QFETCH(QString, how);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entry);
    QFETCH(QString, firstLine);

    QtTempFolder folder;
    folder.write(QStringLiteral("vellumo.ini"), "[Charset]\nIndex=204\n");
    const QString file = folder.write(QStringLiteral("art.nfo"), bytes.toStdString());
    auto window = openedWindow(folder, file, how);
    QCOMPARE(window->statusText(), how == QLatin1String("command line") ? kInitialStatus : file);
    QCOMPARE(checkedCharsetEntry(*window), entry);
    QCOMPARE(window->Memo->showsUnicode(), entry == QLatin1String("mnuUnicode"));
    QCOMPARE(window->Memo->document().lineCount(), std::size_t{2});
    QCOMPARE(window->Memo->lineText(0), firstLine);
    QCOMPARE(int(window->Memo->charset()), 204);
}

// Closing while Unicode is checked still writes 204: Unicode is never stored. Choosing Greek,
// going back to Unicode, and then opening a DOS file must show that file in Greek, code 161, which
// the next close writes.
void TfmMainTest::unicodeBelongsToTheFileAndIsNeverStored() {
    QtTempFolder folder;
    folder.write(QStringLiteral("vellumo.ini"), "[Charset]\nIndex=204\n");
    const QString unicode = folder.write(QStringLiteral("u.nfo"), kBoxUtf8);
    const QString dos = folder.write(QStringLiteral("d.nfo"), "\xC9\xCD\xBB");
    {
        auto window = openedWindow(folder, unicode, u"command line"_s);
        QCOMPARE(checkedCharsetEntry(*window), u"mnuUnicode"_s);
        QVERIFY(window->close());
    }
    const vellumo::ProfileFile settings(folder.fsPath(QStringLiteral("vellumo.ini")));
    QCOMPARE(settings.readString("Charset", "Index").value_or(""), std::string("204"));

    // The next file that is not Unicode shows in the charset last chosen among the sixteen.
    auto window = openedWindow(folder, unicode, u"dialog"_s);
    QCOMPARE(checkedCharsetEntry(*window), u"mnuUnicode"_s);
    window->mnuGREEK->trigger();
    QCOMPARE(checkedCharsetEntry(*window), u"mnuGREEK"_s);
    window->mnuUnicode->trigger();
    QCOMPARE(checkedCharsetEntry(*window), u"mnuUnicode"_s);
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(dos));
        window->mnuOpen->trigger();
    }
    QCOMPARE(checkedCharsetEntry(*window), u"mnuGREEK"_s);
    QCOMPARE(int(window->Memo->charset()), 161);
    QCOMPARE(window->Memo->lineText(0), u"ΙΝ»"_s);
    QVERIFY(window->close());
    const vellumo::ProfileFile stored(folder.fsPath(QStringLiteral("vellumo.ini")));
    QCOMPARE(stored.readString("Charset", "Index").value_or(""), std::string("161"));
}

// "AB\r\nCD" in UTF-16LE with its mark loads as two Unicode lines. Switching to OEM decodes the
// raw bytes, and the switch back to Unicode must restore the two lines, so the loaded bytes are
// never rewritten by a switch.
void TfmMainTest::switchingBetweenUnicodeAndCharsetsKeepsTheBytes() {
    QtTempFolder folder;
    const QString utf16 = folder.write(
        QStringLiteral("u.nfo"), vellumo::test::kUtf16LeMark + vellumo::test::utf16Le("AB\r\nCD"));
    auto window = openedWindow(folder, utf16, u"command line"_s);
    QCOMPARE(window->Memo->document().lineCount(), std::size_t{2});
    QCOMPARE(window->Memo->lineText(1), u"CD"_s);

    // By the byte rule UTF-16 ends at its first zero byte, as any file does.
    window->mnuOEM->trigger();
    QCOMPARE(checkedCharsetEntry(*window), u"mnuOEM"_s);
    QVERIFY(!window->Memo->showsUnicode());
    QCOMPARE(window->Memo->document().lineCount(), std::size_t{1});
    // The three characters are the two mark bytes and the 'A' before the first zero byte, decoded
    // in OEM.
    QCOMPARE(window->Memo->lineText(0), u"\u00A0\u25A0A"_s);

    window->mnuUnicode->trigger();
    QCOMPARE(checkedCharsetEntry(*window), u"mnuUnicode"_s);
    QCOMPARE(window->Memo->document().lineCount(), std::size_t{2});
    QCOMPARE(window->Memo->lineText(0), u"AB"_s);
    // Triggering Unicode while it is already checked keeps it checked and the lines as they were.
    window->mnuUnicode->trigger();
    QCOMPARE(checkedCharsetEntry(*window), u"mnuUnicode"_s);
    QCOMPARE(window->Memo->lineText(1), u"CD"_s);

    // A file that is not Unicode shown as Unicode anyway: UTF-8, bytes that are not show as
    // U+FFFD.
    const QString dos = folder.write(QStringLiteral("d.nfo"), "A\xC9\xCD\xDB\r\nB");
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(dos));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->mnuOpen->trigger();
    }
    QCOMPARE(checkedCharsetEntry(*window), u"mnuOEM"_s);
    QCOMPARE(window->Memo->lineText(0), u"A╔═█"_s);
    window->mnuUnicode->trigger();
    QCOMPARE(checkedCharsetEntry(*window), u"mnuUnicode"_s);
    QCOMPARE(window->Memo->lineText(0), u"A\uFFFD\uFFFD\uFFFD"_s);
    QCOMPARE(window->Memo->lineText(1), u"B"_s);
    window->mnuOEM->trigger();
    QCOMPARE(window->Memo->lineText(0), u"A╔═█"_s);
}

// The record's title byte DB shows as a block glyph, so the title text is decoded in OEM, and a
// date that is not a real date is shown as it is stored. Opening a file with no record empties the
// tooltip. A record without the trailer's framing, given as the first argument, fills the tooltip
// even though the status text stays untouched, and a valid date is shown with dashes.
void TfmMainTest::sauceRecordShowsInTheStatusBarToolTip() {
    QtTempFolder folder;
    vellumo::test::SauceFields fields;
    fields.title = "Dark \xDB Art";
    fields.date = "20241301";
    const QString tagged = folder.write(QStringLiteral("tagged.nfo"),
                                        "art\r\n" + vellumo::test::sauceTrailer(fields, {}, true));
    const QString plain = folder.write(QStringLiteral("plain.nfo"), "art\r\n");
    auto window = openedWindow(folder, tagged, u"dialog"_s);
    QCOMPARE(window->statusText(), tagged);
    QCOMPARE(window->StatusBar->toolTip(),
             u"Title: Dark █ Art\nAuthor: Sauce author\nGroup: Sauce group\nDate: 20241301"_s);
    QCOMPARE(window->Memo->document().lineCount(), std::size_t{1});
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(plain));
        window->mnuOpen->trigger();
    }
    QCOMPARE(window->StatusBar->toolTip(), QString());

    fields.date = "20240229";
    const QString dated =
        folder.write(QStringLiteral("dated.nfo"), "art" + vellumo::test::sauceRecord(fields));
    auto started = makeWindow(folder, dated);
    QCOMPARE(started->statusText(), kInitialStatus);
    QVERIFY(started->StatusBar->toolTip().endsWith(u"\nDate: 2024-02-29"_s));
}

// Art in blue and bright yellow, and the same bytes as text: the escapes as DOS glyphs.
const std::string kColoredArt = "\x1B[44m\x1B[1;33mHi\x1B[0m";
// The same bytes shown as text: each escape byte shows as the arrow glyph, and the rest of each
// sequence as plain characters.
const QString kColoredArtAsText = u"\u2190[44m\u2190[1;33mHi\u2190[0m"_s;

// A name ending .ans, .ICE or .ansi makes the bytes art, and ART.ICE shows that case does not
// matter. A .nfo becomes art only when its SAUCE record has file type 1; with file type 0 it stays
// text but still fills the tooltip. The .ICE and .ansi rows and the file-type-0 row each run under
// one way in only.
void TfmMainTest::ansiArtOpensInColor_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("art");
    QTest::addColumn<QString>("toolTip");

    const QByteArray plain = QByteArray::fromStdString(kColoredArt);
    vellumo::test::SauceFields ansi;
    ansi.title = "In color";
    ansi.fileType = 1;
    const QByteArray tagged =
        plain + QByteArray::fromStdString(vellumo::test::sauceTrailer(ansi, {}, true));
    const QString taggedTip =
        u"Title: In color\nAuthor: Sauce author\nGroup: Sauce group\nDate: 2024-01-31"_s;
    vellumo::test::SauceFields other = ansi;
    other.fileType = 0;
    const QByteArray taggedOther =
        plain + QByteArray::fromStdString(vellumo::test::sauceTrailer(other, {}, true));

    for (const QString& how : {u"command line"_s, u"dialog"_s, u"drop"_s}) {
        const auto row = [&](const char* name) {
            // Returns a pointer to the new row so the row can be written to through it.
            return &QTest::newRow(qPrintable(how + u", "_s + QLatin1String(name)));
        };
        *row(".ans") << how << u"art.ans"_s << plain << true << QString();
        *row(".nfo") << how << u"art.nfo"_s << plain << false << QString();
        *row(".nfo that SAUCE says is ANSi") << how << u"art.nfo"_s << tagged << true << taggedTip;
    }
    QTest::newRow(".ICE") << u"dialog"_s << u"ART.ICE"_s << plain << true << QString();
    QTest::newRow(".ansi") << u"drop"_s << u"art.ansi"_s << plain << true << QString();
    QTest::newRow(".nfo that SAUCE says is other character art")
        << u"command line"_s << u"art.nfo"_s << taggedOther << false << taggedTip;
}

// A file that is ANSI art by its name or its SAUCE record shows in its own colors, however
// it is opened; the same bytes in any other file are text, escapes and all, in the user's
// colors.
void TfmMainTest::ansiArtOpensInColor() {
    // For art the view must hold an ANSI screen, show "Hi" once the escapes are taken as colors,
    // disable the Unicode entry and check OEM. At size 20 the test then reads pixels from the
    // first cell and the one below it: art gives a blue background with bright-yellow glyph pixels
    // over black below, while text gives navy with aqua glyph pixels on both rows.
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, art);
    QFETCH(QString, toolTip);

    QtTempFolder folder;
    const QString file = folder.write(name, bytes.toStdString());
    auto window = openedWindow(folder, file, how);
    QCOMPARE(window->statusText(), how == QLatin1String("command line") ? kInitialStatus : file);
    QCOMPARE(window->StatusBar->toolTip(), toolTip);
    QCOMPARE(window->Memo->ansiScreen() != nullptr, art);
    QCOMPARE(window->Memo->lineText(0).trimmed(), art ? u"Hi"_s : kColoredArtAsText);
    QCOMPARE(window->mnuUnicode->isEnabled(), !art);
    QCOMPARE(checkedCharsetEntry(*window), u"mnuOEM"_s);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TextView& view = *window->Memo;
    view.setFontPointSize(20);
    const QImage image = grabbed(view);
    const QRect first = cellPixels(view, 0, 0);
    const QRect below = cellPixels(view, 1, 0);
    if (art) {
        QCOMPARE(image.pixel(first.topLeft()), 0xFF0000AAU);
        QVERIFY(cellHasPixel(image, first, 0xFFFFFF55U));
        QCOMPARE(image.pixel(below.topLeft()), 0xFF000000U);
    } else {
        // The first-run colors: aqua on navy.
        QCOMPARE(image.pixel(first.topLeft()), 0xFF000080U);
        QVERIFY(cellHasPixel(image, first, 0xFF00FFFFU));
        QCOMPARE(image.pixel(below.topLeft()), 0xFF000080U);
    }
}

// Art is bytes of a code page: Unicode cannot be chosen for it, and comes back for text.
void TfmMainTest::unicodeAppliesToTextFilesOnly() {
    // Opening art after a Unicode file checks OEM and disables Unicode, while another charset such
    // as Russian can still be chosen for the art. Opening the Unicode file again drops the ANSI
    // screen, enables the entry and checks it again.
    QtTempFolder folder;
    const QString unicode = folder.write(u"u.nfo"_s, kBoxUtf8);
    const QString art = folder.write(u"a.ans"_s, kColoredArt);
    auto window = openedWindow(folder, unicode, u"dialog"_s);
    QCOMPARE(checkedCharsetEntry(*window), u"mnuUnicode"_s);
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(art));
        window->mnuOpen->trigger();
    }
    QVERIFY(window->Memo->ansiScreen());
    QCOMPARE(checkedCharsetEntry(*window), u"mnuOEM"_s);
    QVERIFY(!window->mnuUnicode->isEnabled());
    window->mnuRUSSIAN->trigger();
    QCOMPARE(int(window->Memo->charset()), 204);
    QCOMPARE(checkedCharsetEntry(*window), u"mnuRUSSIAN"_s);
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(unicode));
        window->mnuOpen->trigger();
    }
    QVERIFY(!window->Memo->ansiScreen());
    QVERIFY(window->mnuUnicode->isEnabled());
    QCOMPARE(checkedCharsetEntry(*window), u"mnuUnicode"_s);
    QCOMPARE(window->Memo->lineText(0), u"╔═╗ 漢"_s);
}

// Art that goes on below the rows a screen holds is shown up to there, and the status bar
// says so.
void TfmMainTest::cutArtIsToldInTheStatusBar() {
    // The row cap is 8 000 000 cells divided by the SAUCE width of 1000 columns, which is 8000
    // rows. The 8000 "x" lines plus the line "below" make 8001, so the art is cut and exactly 8000
    // rows are kept.
    QtTempFolder folder;
    vellumo::test::SauceFields widest;
    widest.fileType = 1;
    widest.info[0] = 1000;
    // 8 000 000 cells at 1000 columns: 8000 rows, and the art goes on below.
    std::string tall;
    for (int row = 0; row < 8000; ++row) {
        tall += "x\n";
    }
    tall += "below" + vellumo::test::sauceTrailer(widest, {}, true);
    const QString file = folder.write(u"tall.nfo"_s, tall);
    const QString note = u"Only the first 8000 rows of the art are shown"_s;

    auto started = makeWindow(folder, file);
    QVERIFY(started->Memo->ansiScreen());
    QVERIFY(started->Memo->ansiScreen()->wasCut());
    QCOMPARE(started->Memo->textLines().lineCount(), std::size_t{8000});
    // A command-line load shows the note alone, while a dialog open puts the path, an em dash and
    // the note together. A later file that is not cut shows just its path.
    QCOMPARE(started->statusText(), note);

    auto opened = openedWindow(folder, file, u"dialog"_s);
    QCOMPARE(opened->statusText(), file + u" \u2014 "_s + note);
    const QString whole = folder.write(u"whole.ans"_s, "short");
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(whole));
        opened->mnuOpen->trigger();
    }
    QCOMPARE(opened->statusText(), whole);
}

// What the process writes on standard error while it is held, into a file of the folder.
class StandardErrorCapture {
public:
    // Saves a duplicate of descriptor 2 and flushes stderr, then points descriptor 2 at the file.
    // The FILE can be closed right away because dup2 gave descriptor 2 a descriptor of its own. If
    // the file cannot be opened, standard error is left as it was.
    explicit StandardErrorCapture(const QtTempFolder& folder)
        : file_(folder.path(QStringLiteral("stderr.txt"))), saved_(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (std::FILE* into = std::fopen(QFile::encodeName(file_).constData(), "w")) {
            ::dup2(::fileno(into), STDERR_FILENO);
            std::fclose(into);
        }
    }
    // Also gives standard error back on an early return, such as a failed QVERIFY.
    ~StandardErrorCapture() { release(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Gives standard error back and returns what was written on it.
    QString release() {
        // Restores and closes the saved descriptor only once; a later call, including the
        // destructor's, just reads the file again.
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        QFile file(file_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // Path of the capture file inside the test folder.
    QString file_;
    // Duplicate of the original standard error, or -1 once it has been restored.
    int saved_;
};

// Without the screen font (nor IBM's glyphs), art is drawn in the text font and the status bar
// says which font and package are missing, as standard error does once a run.
void TfmMainTest::aMissingScreenFontIsToldOnce() {
    // A glyph folder that does not exist and a font finder that finds nothing leave the view with
    // no screen font. The art is opened twice, and the status bar must end with the problem text
    // after the path, while the captured standard error holds that text exactly once.
    QtTempFolder folder;
    const QString art = folder.write(u"art.ans"_s, "\x1B[31;44m\xB1\xDC");
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->Memo->setIbmGlyphFolder(folder.fsPath(u"no glyphs here"_s));
    window->Memo->setFontFinder([](const QString&) { return std::optional<QRawFont>(); });
    StandardErrorCapture standardError(folder);
    for (int time = 0; time < 2; ++time) {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(art));
        window->mnuOpen->trigger();
    }
    const QString problem = window->Memo->screenFontProblem();
    QVERIFY(problem.contains(u"\"Px IBM VGA8\""_s));
    QVERIFY(problem.contains(u"fonts-pc"_s));
    QCOMPARE(window->statusText(), art + u" \u2014 "_s + problem);
    QCOMPARE(standardError.release().count(problem), 1);
    // Text needs no screen font.
    const QString text = folder.write(u"text.nfo"_s, "text");
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(text));
        window->mnuOpen->trigger();
    }
    QCOMPARE(window->statusText(), text);
}

// Art drawn in IBM's glyphs with the installed font standing in for the characters they lack
// looks as it should: standard error says what stands in, once a run, and the status bar only
// names the file.
void TfmMainTest::aFontStandingInForIbmsGlyphsIsToldOnceOnStandardError() {
    // Skipped unless the glyph file was built into the configured glyph folder.
    if (!std::filesystem::exists(std::filesystem::path(VELLUMO_IBM_GLYPH_DIR) /
                                 "ibm-8x16.glyphs")) {
        QSKIP("IBM's glyphs were not built (console-data is not installed)");
    }
    QtTempFolder folder;
    vellumo::test::SauceFields greek;
    // A SAUCE font name that selects the code-page glyphs this art is drawn in.
    greek.fontName = "IBM VGA 737";
    const QString art = folder.write(
        u"greek.ans"_s, "\x1B[31;44m\x80\x81\x82" + vellumo::test::sauceTrailer(greek, {}, true));
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->Memo->setIbmGlyphFolder(VELLUMO_IBM_GLYPH_DIR);
    StandardErrorCapture standardError(folder);
    for (int time = 0; time < 2; ++time) {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(art));
        window->mnuOpen->trigger();
    }
    // The note says which code points the code-page glyphs lack and which installed font draws
    // them. It counts as no problem: screenFontProblem stays empty, and the status bar shows only
    // the path, while standard error carries the note once over two opens.
    const QString note = window->Memo->screenFontNote();
    QVERIFY(note.startsWith(u"IBM's code-page fonts have no glyph for U+0386"_s));
    QVERIFY(note.endsWith(u"the font \"Px IBM VGA8\" (package fonts-pc) draws them"_s));
    QCOMPARE(window->Memo->screenFontProblem(), QString());
    QCOMPARE(window->statusText(), art);
    const QString told = standardError.release();
    QCOMPARE(told.count(note), 1);
}

// Rows of ANSI art: a line of `width` bytes or fewer each, numbered.
std::string numberedRows(int from, int to, std::size_t width = 16) {
    // Each row is "row N " padded with '-' or cut to `width` bytes, then CR LF. For example, row 2
    // at width 16 is "row 2 " (six bytes) plus ten dashes, "row 2 ----------", which
    // lateCursorMovesRedrawTheFirstRows expects.
    std::string rows;
    for (int row = from; row < to; ++row) {
        std::string line = "row " + std::to_string(row) + " ";
        line.resize(width, '-');
        rows += line + "\r\n";
    }
    return rows;
}

// The parts of a widget painted since it was last cleared.
class PaintWatcher : public QObject {
public:
    // Starts gathering paint regions as soon as it is built; a test clears the gathered region by
    // assigning an empty QRegion.
    explicit PaintWatcher(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // The base filter does not consume the event, so the widget still paints normally.
        return QObject::eventFilter(watched, event);
    }
};

// Art whose last bytes go back to the top: the window shows the first screen before the rest
// is read, and once the rest is, the top shows the late change, drawn again where it shows;
// the rows that came in can be scrolled to, and the selection made meanwhile stays.
void TfmMainTest::aLargeFileReachesItsEndByTheKeys_data() {
    // The test runs once for the command line and once for the dialog.
    QTest::addColumn<QString>("how");
    QTest::newRow("command line") << u"command line"_s;
    QTest::newRow("dialog") << u"dialog"_s;
}

// A file too large to index before it shows: Ctrl+End, typed at once, is carried out once the
// window has found the file's end on its own.
void TfmMainTest::aLargeFileReachesItsEndByTheKeys() {
    // 600 000 lines are read in the background after the window shows. Ctrl+End is typed before
    // the count is known, and the test waits up to 20 seconds for the full count and for the caret
    // on the last line. The top must then leave the last line on the view's last visible row.
    QFETCH(QString, how);
    QtTempFolder folder;
    constexpr int kLines = 600000;
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    const QString file = folder.write(u"large.nfo"_s, text);
    auto window = openedWindow(folder, file, how);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TextView& view = *window->Memo;
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(view.textLines().lineCount(), std::size_t{kLines}, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(view.caret().line, std::size_t{kLines - 1}, 20000);
    QCOMPARE(view.topLine(), kLines - view.visibleRows());
}

// The file starts with "first" on blue, then 19 999 numbered rows, then escapes that write "LATE"
// in bright yellow on red at row 1, column 1 and erase row 3. "LATE" overwrites the first four
// letters of "first", which leaves "LATEt". While reading is still going on, only part of the rows
// are there, and a selection made meanwhile must survive.
void TfmMainTest::lateCursorMovesRedrawTheFirstRows() {
    QtTempFolder folder;
    constexpr int kRows = 20000;
    const QString file =
        folder.write(u"late.ans"_s, "\x1B[44mfirst\x1B[0m\r\n" + numberedRows(1, kRows) +
                                        "\x1B[1;1H\x1B[41;1;33mLATE\x1B[0m\x1B[3;1H\x1B[2K");
    auto window = openedWindow(folder, file, u"dialog"_s);
    TextView& view = *window->Memo;
    QVERIFY(view.readingArt());
    QVERIFY(view.textLines().lineCount() > view.visibleRows());
    QVERIFY(view.textLines().lineCount() < std::size_t{kRows});
    QCOMPARE(view.lineText(0).trimmed(), u"first"_s);
    QCOMPARE(view.lineText(2).trimmed(), u"row 2 ----------"_s);
    view.clearFocus();
    view.select({1, 0}, {4, 2});

    // What is painted once the top has changed.
    PaintWatcher watcher(view);
    bool changed = false;
    // When the top row first shows "LATE", the watcher's region is cleared, so what is checked
    // next is only what was painted after the late change.
    connect(&view, &TextView::artRead, &view, [&] {
        if (!changed && view.lineText(0).startsWith(u"LATE"_s)) {
            changed = true;
            watcher.painted = QRegion();
        }
    });
    QTRY_VERIFY(!view.readingArt());
    QVERIFY(changed);
    QCOMPARE(view.textLines().lineCount(), std::size_t{kRows});
    QCOMPARE(view.lineText(0).trimmed(), u"LATEt"_s);
    QCOMPARE(view.lineText(2).trimmed(), QString());
    QCOMPARE(view.selection().start, (vellumo::TextPosition{1, 0}));
    QCOMPARE(view.selection().end, (vellumo::TextPosition{4, 2}));
    // Both changed rows, row 0 and the erased row 2, must be painted again, and row 0's cell shows
    // the red background with bright-yellow glyph pixels.
    QTRY_VERIFY(watcher.painted.contains(cellPixels(view, 0, 2)));
    QVERIFY(watcher.painted.contains(cellPixels(view, 2, 6)));
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.pixel(cellPixels(view, 0, 2).topLeft()), 0xFFAA0000U);
    QVERIFY(cellHasPixel(image, cellPixels(view, 0, 2), 0xFFFFFF55U));
    QCOMPARE(window->statusText(), file);

    // The rows read in the background are there to scroll to.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.caret().line, std::size_t{kRows - 1});
    QCOMPARE(view.topLine() + view.visibleRows(), std::size_t{kRows});
    QCOMPARE(view.lineText(kRows - 1).trimmed(), u"row 19999 ------"_s);
}

// Art that reaches the row cap only after its first screen: the status bar says so when it
// happens, and once, even when the art clears its screen and is cut again.
void TfmMainTest::theRowCapReachedWhileShownIsToldOnce() {
    // The first 9000 rows pass the 8000-row cap, then a clear screen and another 9000 rows cut it
    // again, and 60 000 wide rows follow. The first screen is shown before any cut.
    QtTempFolder folder;
    vellumo::test::SauceFields widest;
    widest.fileType = 1;
    widest.info[0] = 1000;
    // 8000 rows at 1000 columns; more rows below them, then a clear and as many again, and
    // megabytes more below the cap: read over many slices.
    const std::string tall = numberedRows(0, 9000, 30);
    const QString file =
        folder.write(u"tall.nfo"_s, tall + "\x1B[2J" + tall + numberedRows(0, 60000, 100) +
                                        vellumo::test::sauceTrailer(widest, {}, true));
    const QString note = u"Only the first 8000 rows of the art are shown"_s;

    auto window = makeWindow(folder, file);
    TextView& view = *window->Memo;
    QVERIFY(view.readingArt());
    QVERIFY(!view.ansiScreen()->wasCut());
    QCOMPARE(window->statusText(), kInitialStatus);
    QLabel* status = nullptr;
    // Finds the label that holds the status text, so the slot below can overwrite it as a user who
    // has read the note.
    for (QLabel* label : window->StatusBar->findChildren<QLabel*>()) {
        if (label->text() == kInitialStatus) {
            status = label;
        }
    }
    QVERIFY(status);
    // Each time the note is said, the user is shown to have read it.
    int told = 0;
    // Each time artRead comes with the note showing, the count goes up and the label is
    // overwritten. A second announcement would show the note again and be counted twice, so a
    // final count of 1 proves it was said only once.
    connect(&view, &TextView::artRead, &view, [&] {
        if (window->statusText() == note) {
            ++told;
            status->setText(u"read"_s);
        }
    });
    QTRY_VERIFY(!view.readingArt());
    QCOMPARE(told, 1);
    QCOMPARE(window->statusText(), u"read"_s);
    QVERIFY(view.ansiScreen()->wasCut());
    QCOMPARE(view.textLines().lineCount(), std::size_t{8000});
}

// Another file opened while art is being read replaces it for good: nothing of the art's
// reading shows afterwards. A window closed while reading goes away cleanly.
void TfmMainTest::openingAnotherFileOrClosingStopsTheReading() {
    // Opening text while art is still being read must stop the reading at once, with no ANSI
    // screen and just the text's one line. After 300 ms, the status and the line count must still
    // be the text's, so nothing from the art's reading came in late.
    QtTempFolder folder;
    // Cut at 100 000 rows, far below its first screen.
    const QString art = folder.write(u"long.ans"_s, numberedRows(0, 150000, 60));
    const QString text = folder.write(u"text.nfo"_s, "text");
    auto window = openedWindow(folder, art, u"dialog"_s);
    QVERIFY(window->Memo->readingArt());
    {
        ModalWatcher dialog(QStringLiteral("OpenDialog"), chooseInDialog(text));
        window->mnuOpen->trigger();
    }
    QVERIFY(!window->Memo->readingArt());
    QVERIFY(!window->Memo->ansiScreen());
    QCOMPARE(window->Memo->lineText(0), u"text"_s);
    QCOMPARE(window->statusText(), text);
    // Time enough for the art to have reached its cut, had it been read on.
    QTest::qWait(300);
    QCOMPARE(window->statusText(), text);
    QCOMPARE(window->Memo->textLines().lineCount(), std::size_t{1});

    // A window closed and destroyed while reading; the short wait lets events already queued run
    // after the window is gone.
    auto closing = makeWindow(folder, art);
    closing->show();
    QVERIFY(closing->Memo->readingArt());
    closing->close();
    closing.reset();
    QTest::qWait(20);
}

// The icon is set only after the window shows, so the test waits for it. Its sizes are sorted by
// width because availableSizes gives no guaranteed order.
void TfmMainTest::windowIconHasEverySize() {
    QtTempFolder folder;
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(!window->windowIcon().isNull());
    QList<QSize> sizes = window->windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
}

// Six entries must carry a picture, while the font-size entry and the charset entries must have
// none.
void TfmMainTest::menuIcons_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("hasIcon");
    for (const char* name :
         {"mnuOpen", "mnuShellExt", "mnuExit", "mnuFontColor", "mnuBGColor", "mnuVellumo"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    }
    for (const char* name : {"nmuFontSize", "mnuOEM", "mnuRUSSIAN"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
}

// Waits for the window's own icon, which comes after the menu pictures, then renders the entry's
// picture at 16 x 16. The bottom-left pixel must have alpha 0.
void TfmMainTest::menuIcons() {
    QFETCH(QString, entry);
    QFETCH(bool, hasIcon);
    QtTempFolder folder;
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The pictures come once the window is on the screen, the window's own last.
    QTRY_VERIFY(!window->windowIcon().isNull());
    auto* action = window->findChild<QAction*>(entry);
    QVERIFY(action);
    QCOMPARE(!action->icon().isNull(), hasIcon);
    if (hasIcon) {
        const QImage picture = action->icon().pixmap(QSize(16, 16)).toImage();
        QCOMPARE(picture.size(), QSize(16, 16));
        // The bitmap's key color, that of its bottom-left pixel, is see-through.
        QCOMPARE(qAlpha(picture.pixel(0, 15)), 0);
    }
}

// QTEST_MAIN creates the application and runs every slot; including the moc output here is what
// lets a Q_OBJECT class declared in a .cpp file be built.
QTEST_MAIN(TfmMainTest)
#include "TfmMainTest.moc"
