/*
 * Checks registerShellExtensions: its question box, registration happening only on a Yes answer,
 * an error from a failed write reaching the caller, and the refusal of a program path that is not
 * valid UTF-8. registerShellExtensions blocks inside the box's modal loop, so whenAsked arranges
 * the answer beforehand by polling for the box. RecordingStore records each store operation as a
 * string instead of writing anything. Two tests form a pair: one copies this test binary into a
 * folder whose name is not valid UTF-8 and runs the copy with only the other test selected. That
 * other test skips wherever the path is valid UTF-8.
 */
#include "gui/RegisterShellExtensionsCommand.h"

#include "core/desktop/DesktopEntryExec.h"
#include "core/desktop/FileTypeRegistration.h"
#include "core/files/RunningExecutable.h"
#include "support/RecordingStore.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using vellumo::test::RecordingStore;

namespace {

using Answer = std::function<void(QMessageBox*)>;

// Waits for the question box to come up, then hands it to answer.
void whenAsked(const Answer& answer) {
    // The box is shown after whenAsked returns, so a heap timer polls every 10 ms inside the box's
    // modal loop. It stops and deletes itself with deleteLater once it has answered; if no
    // matching box ever appears it keeps running.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        // Any modal widget other than a QMessageBox with the registration question's object name
        // is ignored.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr ||
            box->objectName() != QLatin1String(vellumo::kRegisterQuestionObjectName)) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        answer(box);
    });
    timer->start();
}

// A fixed path keeps the recorded calls the same wherever the test binary runs.
std::function<std::string()> executable() {
    return [] { return std::string("/usr/bin/vellumo"); };
}

// Runs a program with the arguments and this process's environment; its exit status, or -1.
int runToTheEnd(const std::filesystem::path& program, std::vector<std::string> arguments) {
    // argv[0] is the program path. argv holds pointers into `arguments`, which outlives the spawn,
    // and it ends with the null pointer posix_spawn requires.
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // A failed spawn, a waitpid that returns another pid, or a child that did not exit normally,
    // such as one killed by a signal, all give −1.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The name of the test slot the copy must run; passed as an argument, it makes the copy run only
// that slot.
const char kFromAFolderNamedInLatin1[] = "refusesTheProgramsOwnPathForWhatItIs";

} // namespace

class RegisterShellExtensionsCommandTest : public QObject {
    Q_OBJECT

private slots:
    void asksWithTheQuestionBoxOfTheMainWindow() {
        QMainWindow window;
        RecordingStore store;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool yesIsDefault = false;
        QWidget* parent = nullptr;
        // The box's properties are captured first, then No is clicked so the call returns without
        // registering.
        whenAsked([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            parent = box->parentWidget();
            box->button(QMessageBox::No)->click();
        });
        vellumo::registerShellExtensions(&window, store, executable());
        QCOMPARE(title, QStringLiteral("Vellumo"));
        QCOMPARE(text, QStringLiteral("Associate *.nfo, *.diz & *.asc files with Vellumo?"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(yesIsDefault);
        QCOMPARE(parent, &window);
    }

    void registersOnlyOnYes_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("registered");
        QTest::newRow("Yes") << Answer([](QMessageBox* box) {
            box->button(QMessageBox::Yes)->click();
        }) << true;
        QTest::newRow("Enter takes the default")
            << Answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }) << true;
        QTest::newRow("No") << Answer([](QMessageBox* box) {
            box->button(QMessageBox::No)->click();
        }) << false;
        QTest::newRow("Escape") << Answer([](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_Escape);
        }) << false;
        QTest::newRow("Closed") << Answer([](QMessageBox* box) { box->close(); }) << false;
    }

    void registersOnlyOnYes() {
        QFETCH(Answer, answer);
        QFETCH(bool, registered);
        QMainWindow window;
        RecordingStore store;
        whenAsked(answer);
        vellumo::registerShellExtensions(&window, store, executable());
        if (registered) {
            // Four values per extension, each created, opened and set, then the notice.
            QCOMPARE(store.calls.size(), std::size_t{3 * 4 * 3 + 1});
            QCOMPARE(store.calls.back(), std::string("notify"));
        } else {
            // Any answer other than Yes, or Return on the default button, leaves the store
            // untouched.
            QVERIFY(store.calls.empty());
        }
    }

    // The program's own path, as registering takes it, goes to the desktop's check as the bytes
    // it is: run from a copy of this test in a folder named in Latin-1 (below), the refusal
    // names that cause.
    void refusesTheProgramsOwnPathForWhatItIs() {
        // In a path that is valid UTF-8 this test has nothing to check.
        if (vellumo::isValidUtf8(vellumo::runningExecutable().string())) {
            QSKIP("runs in the copy that the next test makes");
        }
        QMainWindow window;
        whenAsked([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        std::string message;
        try {
            // This overload is given no store or executable function, unlike the other tests.
            vellumo::registerShellExtensions(&window);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        // The message names the command key's value and gives the UTF-8 rule as the cause; the
        // value shows as empty quotes.
        const std::string expected =
            "Cannot set value \"\" of key \"Tarnik_Vellumo\\shell\\Open with Vellumo\\command\": "
            "the desktop cannot start a program whose path is not valid UTF-8";
        QVERIFY2(message == expected, message.c_str());
    }

    void aProgramInAFolderNamedInLatin1IsRefusedForThat() {
        const std::filesystem::path self = vellumo::runningExecutable();
        if (!vellumo::isValidUtf8(self.string())) {
            QSKIP("this is the copy");
        }
        const vellumo::test::TempFolder temp;
        // The copy keeps its file name but sits in a folder whose name is not valid UTF-8, so the
        // copy's own path fails the UTF-8 check.
        const std::filesystem::path copy = temp / "caf\xe9" / self.filename();
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(self, copy);
        // An exit status of 0 means the selected test passed in the copy; a failed spawn would
        // give −1.
        QCOMPARE(runToTheEnd(copy, {kFromAFolderNamedInLatin1, "-silent"}), 0);
    }

    void aFailedWriteReachesTheCallerAsAnError() {
        QMainWindow window;
        RecordingStore store;
        // Every "create" fails. The single recorded call shows that .diz is created first and that
        // registration stops at the first failure.
        store.failWhen = [](const std::string& operation, std::string_view) {
            return operation == "create";
        };
        whenAsked([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        QString message;
        try {
            vellumo::registerShellExtensions(&window, store, executable());
        } catch (const std::runtime_error& error) {
            message = QString::fromStdString(error.what());
        }
        QCOMPARE(message, QStringLiteral("Cannot create key \".diz\""));
        QCOMPARE(store.calls, std::vector<std::string>{"create .diz"});
    }
};

QTEST_MAIN(RegisterShellExtensionsCommandTest)
#include "RegisterShellExtensionsCommandTest.moc"
