#include "gui/RegisterShellExtensionsCommand.h"

#include "core/desktop/FileTypeRegistration.h"
#include "support/RecordingStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using vellumo::test::RecordingStore;

namespace {

using Answer = std::function<void(QMessageBox*)>;

// Waits for the question box to come up, then hands it to answer.
void whenAsked(const Answer& answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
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

std::function<std::string()> executable() {
    return [] { return std::string("/usr/bin/vellumo"); };
}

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
            QVERIFY(store.calls.empty());
        }
    }

    void aFailedWriteReachesTheCallerAsAnError() {
        QMainWindow window;
        RecordingStore store;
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
