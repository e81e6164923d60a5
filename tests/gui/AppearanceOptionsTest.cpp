#include "WindowTestSupport.h"
#include "core/settings/ProfileFile.h"
#include "gui/TextView.h"
#include "gui/TfmMain.h"
#include "render/ArtFont.h"
#include "render/ColorConversion.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <optional>

using vellumo::ColorRef;
using vellumo::TfmMain;
using vellumo::test::ModalWatcher;
using vellumo::test::QtTempFolder;

namespace {

std::unique_ptr<TfmMain> makeWindow(const QtTempFolder& folder) {
    return std::make_unique<TfmMain>(folder.fsPath(QStringLiteral("vellumo.ini")));
}

// A proportional face with a bold style that is not the view's face: what a user picking
// "Arial, bold" would pick here.
QString boldSansFamily() {
    const QString viewFace = vellumo::artFont(8).family();
    for (const QString& family :
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}) {
        if (family != viewFace && QFontDatabase::hasFamily(family) &&
            QFontDatabase::styles(family).contains(QStringLiteral("Bold"))) {
            return family;
        }
    }
    return {};
}

// What a showing of the font dialog offered and what the user did in it.
struct FontShowing {
    QFont offered;
    std::optional<QFont> pick; // none: cancel
    QFont confirmed;           // the pick as the dialog took it
};

std::function<void(QWidget*)> useFontDialog(FontShowing* showing) {
    return [showing](QWidget* widget) {
        auto* dialog = qobject_cast<QFontDialog*>(widget);
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QFontDialog::DontUseNativeDialog));
        showing->offered = dialog->currentFont();
        if (showing->pick) {
            dialog->setCurrentFont(*showing->pick);
            showing->confirmed = dialog->currentFont();
            dialog->accept();
        } else {
            // Picked, then thought better of it.
            dialog->setCurrentFont(QFont(boldSansFamily(), 30));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        }
    };
}

QList<QColor> customColors() {
    QList<QColor> colors;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        colors << QColorDialog::customColor(i);
    }
    return colors;
}

// What a showing of the color dialog offered and what the user did in it: optionally add a
// custom color with the dialog's own button, then choose a color or cancel.
struct ColorShowing {
    std::optional<QColor> addCustom;
    std::optional<QColor> choose; // none: cancel
    QColor offered;
    QList<QColor> customOffered;
};

std::function<void(QWidget*)> useColorDialog(ColorShowing* showing) {
    return [showing](QWidget* widget) {
        auto* dialog = qobject_cast<QColorDialog*>(widget);
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
        showing->offered = dialog->currentColor();
        showing->customOffered = customColors();
        if (showing->addCustom) {
            dialog->setCurrentColor(*showing->addCustom);
            QPushButton* add = nullptr;
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text().remove(QLatin1Char('&')) ==
                    QLatin1String("Add to Custom Colors")) {
                    add = button;
                }
            }
            QVERIFY(add);
            QTest::mouseClick(add, Qt::LeftButton);
        }
        if (showing->choose) {
            dialog->setCurrentColor(*showing->choose);
            dialog->accept();
        } else {
            dialog->setCurrentColor(Qt::red);
            dialog->reject();
        }
    };
}

} // namespace

class AppearanceOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fontSize_data();
    void fontSize();
    void fontDialogKeepsWhatWasConfirmed();
    void colors_data();
    void colors();
    void customColorsOfConfirmedShowingsStay();
    void changesComeBackAtTheNextStart();
};

void AppearanceOptionsTest::initTestCase() {
    // Qt keeps the color dialog's custom colors in its own settings: not the user's here.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(!boldSansFamily().isEmpty(), "no sans-serif face with a bold style installed");
}

void AppearanceOptionsTest::fontSize_data() {
    QTest::addColumn<int>("viewSize");
    QTest::addColumn<int>("offeredSize");
    QTest::addColumn<int>("pickedSize"); // 0: cancel
    QTest::addColumn<int>("result");

    QTest::newRow("bold 12 from 8") << 8 << 8 << 12 << 12;
    QTest::newRow("smaller") << 20 << 20 << 9 << 9;
    QTest::newRow("cancel") << 10 << 10 << 0 << 10;
    // A stored size that cannot be drawn is offered as the size it is drawn at.
    QTest::newRow("odd stored size, cancel") << -16 << 16 << 0 << -16;
    QTest::newRow("odd stored size, confirm") << 0 << 8 << 14 << 14;
}

void AppearanceOptionsTest::fontSize() {
    QFETCH(int, viewSize);
    QFETCH(int, offeredSize);
    QFETCH(int, pickedSize);
    QFETCH(int, result);

    QtTempFolder folder;
    auto window = makeWindow(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->Memo->setFontPointSize(viewSize);
    const QFont viewFont = window->Memo->shownFont();

    FontShowing showing;
    if (pickedSize > 0) {
        QFont pick(boldSansFamily(), pickedSize);
        pick.setBold(true);
        showing.pick = pick;
    }
    ModalWatcher watcher(QStringLiteral("FontDialog"), useFontDialog(&showing));
    window->nmuFontSize->trigger();

    QCOMPARE(watcher.count(), 1);
    QCOMPARE(window->FontDialog->objectName(), QStringLiteral("FontDialog"));
    // The first showing offers the plain sans-serif face, at the view's size.
    QCOMPARE(showing.offered.pointSize(), offeredSize);
    QCOMPARE(showing.offered.family(),
             QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
    QVERIFY(!showing.offered.bold() && !showing.offered.italic());

    QCOMPARE(window->Memo->fontPointSize(), result);
    // Only the size reaches the view: its face stays, regular.
    const QFont shown = window->Memo->shownFont();
    QCOMPARE(shown.family(), viewFont.family());
    QVERIFY(!shown.bold() && !shown.italic());
}

void AppearanceOptionsTest::fontDialogKeepsWhatWasConfirmed() {
    QtTempFolder folder;
    auto window = makeWindow(folder);
    const QString family = boldSansFamily();

    QFont pick(family, 12);
    pick.setBold(true);
    FontShowing confirmed{{}, pick, {}};
    {
        ModalWatcher watcher(QStringLiteral("FontDialog"), useFontDialog(&confirmed));
        window->nmuFontSize->trigger();
    }
    QCOMPARE(window->Memo->fontPointSize(), 12);

    // Shown again after the view's size changed: the picked face and style at the view's size,
    // also after a cancelled showing.
    window->Memo->setFontPointSize(15);
    for (int showingNumber = 0; showingNumber < 2; ++showingNumber) {
        FontShowing again;
        ModalWatcher watcher(QStringLiteral("FontDialog"), useFontDialog(&again));
        window->nmuFontSize->trigger();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(again.offered.family(), confirmed.confirmed.family());
        QVERIFY(again.offered.family().startsWith(family));
        QVERIFY(again.offered.bold());
        QCOMPARE(again.offered.pointSize(), 15);
        QCOMPARE(window->Memo->fontPointSize(), 15);
    }
}

void AppearanceOptionsTest::colors_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("background");
    QTest::addColumn<uint>("start");
    QTest::addColumn<QColor>("choice"); // invalid: cancel
    QTest::addColumn<uint>("result");

    QTest::newRow("text color") << "mnuFontColor" << false << 0xFFFF00U << QColor(0x12, 0x34, 0x56)
                                << 0x563412U;
    QTest::newRow("text color, cancel")
        << "mnuFontColor" << false << 0x0080FFU << QColor() << 0x0080FFU;
    QTest::newRow("background") << "mnuBGColor" << true << 0x800000U << QColor(Qt::white)
                                << 0xFFFFFFU;
    QTest::newRow("background, cancel")
        << "mnuBGColor" << true << 0x102030U << QColor() << 0x102030U;
    // A system color (the window color) is offered as what it looks like now; the choice
    // is stored as a plain color.
    QTest::newRow("system color to black")
        << "mnuBGColor" << true << 0x80000005U << QColor(Qt::black) << 0U;
}

void AppearanceOptionsTest::colors() {
    QFETCH(QString, entry);
    QFETCH(bool, background);
    QFETCH(uint, start);
    QFETCH(QColor, choice);
    QFETCH(uint, result);

    QtTempFolder folder;
    auto window = makeWindow(folder);
    if (background) {
        window->Memo->setBackgroundColor(start);
    } else {
        window->Memo->setTextColor(start);
    }
    const ColorRef other = background ? window->Memo->textColor() : window->Memo->backgroundColor();

    ColorShowing showing;
    if (choice.isValid()) {
        showing.choose = choice;
    }
    ModalWatcher watcher(QStringLiteral("ColorDialog"), useColorDialog(&showing));
    window->findChild<QAction*>(entry)->trigger();

    QCOMPARE(watcher.count(), 1);
    QCOMPARE(showing.offered, vellumo::colorFromRef(start));
    QCOMPARE(background ? window->Memo->backgroundColor() : window->Memo->textColor(), result);
    QCOMPARE(background ? window->Memo->textColor() : window->Memo->backgroundColor(), other);
}

void AppearanceOptionsTest::customColorsOfConfirmedShowingsStay() {
    // The set Qt keeps for all the user's Qt programs.
    QList<QColor> usersSet;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        usersSet << QColor(i * 16, 255 - i * 16, 0x40);
        QColorDialog::setCustomColor(i, usersSet.last());
    }
    const QColor kept(0x11, 0x22, 0x33);
    const QColor dropped(0x44, 0x55, 0x66);

    QtTempFolder folder;
    auto window = makeWindow(folder);
    struct Step {
        QAction* entry;
        ColorShowing showing;
    };
    Step steps[] = {
        {window->mnuFontColor, {kept, QColor(Qt::yellow), {}, {}}},
        {window->mnuBGColor, {dropped, std::nullopt, {}, {}}},
        {window->mnuBGColor, {std::nullopt, std::nullopt, {}, {}}},
    };
    for (Step& step : steps) {
        ModalWatcher watcher(QStringLiteral("ColorDialog"), useColorDialog(&step.showing));
        step.entry->trigger();
        QCOMPARE(watcher.count(), 1);
    }
    // The run starts with every custom color unset.
    QCOMPARE(steps[0].showing.customOffered,
             QList<QColor>(QColorDialog::customCount(), QColor(Qt::white)));
    // The second showing, from the other entry, offers the color the first one confirmed.
    QCOMPARE(steps[1].showing.customOffered.count(kept), 1);
    // The third no longer offers the one added in the cancelled second, and still the first.
    QCOMPARE(steps[2].showing.customOffered, steps[1].showing.customOffered);
    QVERIFY(!steps[2].showing.customOffered.contains(dropped));
    QCOMPARE(window->Memo->textColor(), ColorRef{0x00FFFF});
    QCOMPARE(window->Memo->backgroundColor(), vellumo::kNavy);

    // The user's set is back once the viewer has gone.
    window.reset();
    QCOMPARE(customColors(), usersSet);
}

void AppearanceOptionsTest::changesComeBackAtTheNextStart() {
    QtTempFolder folder;
    {
        auto window = makeWindow(folder);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        FontShowing font{{}, QFont(boldSansFamily(), 17), {}};
        ColorShowing text{std::nullopt, QColor(0x01, 0x02, 0x03), {}, {}};
        ColorShowing background{std::nullopt, QColor(0xFE, 0xDC, 0xBA), {}, {}};
        ModalWatcher fontWatcher(QStringLiteral("FontDialog"), useFontDialog(&font));
        window->nmuFontSize->trigger();
        {
            ModalWatcher watcher(QStringLiteral("ColorDialog"), useColorDialog(&text));
            window->mnuFontColor->trigger();
        }
        {
            ModalWatcher watcher(QStringLiteral("ColorDialog"), useColorDialog(&background));
            window->mnuBGColor->trigger();
        }
        QVERIFY(window->close());
    }
    const vellumo::ProfileFile file(folder.fsPath(QStringLiteral("vellumo.ini")));
    QCOMPARE(file.readString("Font", "Size").value_or(""), std::string("17"));
    QCOMPARE(file.readString("Font", "Color").value_or(""), std::to_string(0x030201));
    QCOMPARE(file.readString("Background", "Color").value_or(""), std::to_string(0xBADCFE));

    auto window = makeWindow(folder);
    QCOMPARE(window->Memo->fontPointSize(), 17);
    QCOMPARE(window->Memo->textColor(), ColorRef{0x030201});
    QCOMPARE(window->Memo->backgroundColor(), ColorRef{0xBADCFE});
}

QTEST_MAIN(AppearanceOptionsTest)
#include "AppearanceOptionsTest.moc"
