// Closing the main window when the settings cannot be written: the first close is abandoned and
// the error shown, saying that closing again quits without saving; the next close tries again
// and closes the window whatever comes of it, so that no settings file can trap the window. The
// end of the session is never held up.
#include "WindowTestSupport.h"
#include "core/settings/ProfileFile.h"
#include "gui/TfmMain.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

using vellumo::TfmMain;
using vellumo::test::ModalWatcher;
using vellumo::test::QtTempFolder;

namespace {

namespace fs = std::filesystem;

// Ways a settings path can refuse to be written, whoever runs the test.
enum class Unwritable { DeviceFull, LinkLoop, Fifo, FolderIsAFile };

// Makes the folder's settings path one that cannot be written, and returns it.
fs::path unwritableSettings(const QtTempFolder& folder, Unwritable kind) {
    const fs::path settings = folder.fsPath(QStringLiteral("vellumo.ini"));
    switch (kind) {
    case Unwritable::DeviceFull:
        fs::create_symlink("/dev/full", settings);
        break;
    case Unwritable::LinkLoop:
        fs::create_symlink("loop.ini", settings);
        fs::create_symlink("vellumo.ini", folder.fsPath(QStringLiteral("loop.ini")));
        break;
    case Unwritable::Fifo:
        ::mkfifo(settings.c_str(), 0600);
        break;
    case Unwritable::FolderIsAFile:
        folder.write(QStringLiteral("file"), "");
        return folder.fsPath(QStringLiteral("file")) / "vellumo.ini";
    }
    return settings;
}

enum class CloseRequest { CloseBox, Escape, FileExit };

void requestClose(TfmMain& window, CloseRequest request) {
    switch (request) {
    case CloseRequest::CloseBox:
        window.close();
        break;
    case CloseRequest::Escape:
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        break;
    case CloseRequest::FileExit:
        window.mnuExit->trigger();
        break;
    }
}

std::function<void(QWidget*)> acceptReport(QStringList* texts) {
    return [texts](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        *texts << box->text();
        box->accept();
    };
}

// A request to quit as the application handles it - every window is asked to close - but
// stopped short of ending the event loop, which would end the modal loops of the test program
// from then on as well. Made before the window, so that the window's own watch on the
// application sees the request first, as it does in the program.
class QuitWithoutEnding : public QObject {
public:
    QuitWithoutEnding() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit) {
            QApplication::closeAllWindows();
            return true;
        }
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Unwritable)
Q_DECLARE_METATYPE(CloseRequest)

class ClosingTest : public QObject {
    Q_OBJECT

private slots:
    void failedSaveIsReportedOnceThenTheWindowCloses_data();
    void failedSaveIsReportedOnceThenTheWindowCloses();
    void settingsSwitchedOffThroughDevNull();
    void endOfSessionClosesTheWindow_data();
    void endOfSessionClosesTheWindow();
};

void ClosingTest::failedSaveIsReportedOnceThenTheWindowCloses_data() {
    QTest::addColumn<Unwritable>("unwritable");
    QTest::addColumn<CloseRequest>("request");

    const std::pair<const char*, Unwritable> kinds[] = {{"full device", Unwritable::DeviceFull},
                                                        {"link loop", Unwritable::LinkLoop}};
    const std::pair<const char*, CloseRequest> requests[] = {
        {"close box", CloseRequest::CloseBox},
        {"Esc", CloseRequest::Escape},
        {"File, Exit", CloseRequest::FileExit}};
    for (const auto& [kindName, kind] : kinds) {
        for (const auto& [requestName, request] : requests) {
            QTest::addRow("%s, %s", kindName, requestName) << kind << request;
        }
    }
}

void ClosingTest::failedSaveIsReportedOnceThenTheWindowCloses() {
    QFETCH(Unwritable, unwritable);
    QFETCH(CloseRequest, request);

    QtTempFolder folder;
    TfmMain window(unwritableSettings(folder, unwritable));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QStringList texts;
    ModalWatcher watcher(QStringLiteral("errorReport"), acceptReport(&texts));
    requestClose(window, request);
    QVERIFY(window.isVisible());
    QCOMPARE(watcher.count(), 1);
    QVERIFY2(texts.last().contains(QStringLiteral("vellumo.ini")), qPrintable(texts.last()));
    QVERIFY2(texts.last().contains(
                 QStringLiteral("Closing the window again quits without saving the settings.")),
             qPrintable(texts.last()));

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    requestClose(window, request);
    QVERIFY(!window.isVisible());
    QCOMPARE(watcher.count(), 1);
}

// A link to /dev/null is a common way to keep a program from storing settings.
void ClosingTest::settingsSwitchedOffThroughDevNull() {
    QtTempFolder folder;
    const fs::path settings = folder.fsPath(QStringLiteral("vellumo.ini"));
    fs::create_symlink("/dev/null", settings);
    TfmMain window(settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList texts;
    ModalWatcher watcher(QStringLiteral("errorReport"), acceptReport(&texts));
    QVERIFY(window.close());
    QCOMPARE(watcher.count(), 0);
    QVERIFY(fs::is_symlink(settings));
    QCOMPARE(fs::read_symlink(settings), fs::path("/dev/null"));
}

void ClosingTest::endOfSessionClosesTheWindow_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<Unwritable>("unwritable");

    QTest::newRow("settings written") << true << Unwritable::DeviceFull;
    QTest::newRow("full device") << false << Unwritable::DeviceFull;
    QTest::newRow("link loop") << false << Unwritable::LinkLoop;
    QTest::newRow("FIFO") << false << Unwritable::Fifo;
    QTest::newRow("folder is a file") << false << Unwritable::FolderIsAFile;
}

// When the session ends (the user logs out), the session manager tells the program to quit,
// which closes its windows: a settings file that cannot be written must not keep the window
// open, nor stop the logout with a message waiting to be dismissed.
void ClosingTest::endOfSessionClosesTheWindow() {
    QFETCH(bool, writable);
    QFETCH(Unwritable, unwritable);

    QtTempFolder folder;
    const fs::path settings = writable ? folder.fsPath(QStringLiteral("vellumo.ini"))
                                       : unwritableSettings(folder, unwritable);
    QuitWithoutEnding quitting;
    TfmMain window(settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList texts;
    ModalWatcher watcher(QStringLiteral("errorReport"), acceptReport(&texts));
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QTest::qWait(50);

    QVERIFY(!window.isVisible());
    QCOMPARE(watcher.count(), 0);
    if (writable) {
        const vellumo::ProfileFile file(settings);
        QCOMPARE(file.readString("Size", "Width").value_or(""),
                 std::to_string(window.frameGeometry().width()));
        QCOMPARE(file.readString("Background", "Color").value_or(""), std::string("8388608"));
    }
}

QTEST_MAIN(ClosingTest)
#include "ClosingTest.moc"
