#include "gui/about/TfmAbout.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <memory>

using vellumo::TfmAbout;

// Takes the links the window hands to the desktop, in place of the user's mail program and
// browser, exactly as QDesktopServices passes them on.
class LinkOpener : public QObject {
    Q_OBJECT

public:
    QList<QByteArray> opened;

public slots:
    void open(const QUrl& url) { opened.append(url.toEncoded()); }
};

class TfmAboutTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyShowingBuildsANewWindow();
    void closingEndsTheShowingAndReleasesTheWindow_data();
    void closingEndsTheShowingAndReleasesTheWindow();
    void otherKeysDoNothing_data();
    void otherKeysDoNothing();
    void ownerTakesNoInputWhileShown();
    void isCentredOnTheOwner_data();
    void isCentredOnTheOwner();

    void linkClicksOpenTheExactAddress_data();
    void linkClicksOpenTheExactAddress();
    void aClickTakenBackOpensNothing();
    void infoAndPictureIgnoreClicks_data();
    void infoAndPictureIgnoreClicks();

    void windowFrame();
    void controlsArePlaced_data();
    void controlsArePlaced();
    void infoShowsSixLinesWhole();
    void linksLookLikeLinks_data();
    void linksLookLikeLinks();
    void logoShowsTheWindowThroughItsKeyColor();

private:
    // Shows the About window through the menu's command and runs `inspect` on it while it is
    // up. Whatever `inspect` does or fails, the window is closed afterwards so the showing
    // always ends; `leftOpen_` tells whether `inspect` left it open.
    void whileShown(const std::function<void(TfmAbout*)>& inspect);

    std::unique_ptr<QWidget> owner_;
    QPointer<TfmAbout> fmAbout_;
    LinkOpener opener_;
    bool leftOpen_ = false;
};

void TfmAboutTest::init() {
    owner_ = std::make_unique<QWidget>();
    owner_->setWindowTitle(QStringLiteral("Vellumo"));
    owner_->setGeometry(120, 90, 570, 410);
    owner_->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
    opener_.opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &opener_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener_, "open");
}

void TfmAboutTest::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    owner_.reset();
    QVERIFY(fmAbout_.isNull());
}

void TfmAboutTest::whileShown(const std::function<void(TfmAbout*)>& inspect) {
    leftOpen_ = false;
    QTimer::singleShot(0, this, [this, inspect] {
        const QPointer<TfmAbout> window = fmAbout_;
        if (!window) {
            return;
        }
        if (QTest::qWaitForWindowExposed(window.data())) {
            inspect(window.data());
        }
        if (window && window->isVisible()) {
            leftOpen_ = true;
            window->close();
        }
    });
    TfmAbout::showAbout(owner_.get(), fmAbout_);
    // Whatever release is still pending happens before the next look.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TfmAboutTest::everyShowingBuildsANewWindow() {
    QPointer<TfmAbout> first;
    bool firstGoneWhenSecondShown = false;
    bool secondIsNew = false;

    whileShown([&](TfmAbout* window) {
        first = window;
        QVERIFY(window->isVisible());
        QVERIFY(window->isModal());
        QCOMPARE(window->parentWidget(), owner_.get());
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QVERIFY(!leftOpen_);
    QVERIFY(fmAbout_.isNull());
    QVERIFY(first.isNull());

    // A second showing straight after the first, without the event loop turning in between.
    QPointer<TfmAbout> firstAgain;
    leftOpen_ = false;
    QTimer::singleShot(0, this, [&] {
        firstAgain = fmAbout_;
        fmAbout_->close();
    });
    TfmAbout::showAbout(owner_.get(), fmAbout_);
    QTimer::singleShot(0, this, [&] {
        firstGoneWhenSecondShown = firstAgain.isNull();
        secondIsNew = fmAbout_ && fmAbout_ != firstAgain;
        fmAbout_->close();
    });
    TfmAbout::showAbout(owner_.get(), fmAbout_);
    QVERIFY(firstGoneWhenSecondShown);
    QVERIFY(secondIsNew);
    QVERIFY(fmAbout_.isNull());
}

void TfmAboutTest::closingEndsTheShowingAndReleasesTheWindow_data() {
    QTest::addColumn<std::function<void(TfmAbout*)>>("closeIt");
    QTest::newRow("Esc") << std::function<void(TfmAbout*)>(
        [](TfmAbout* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::newRow("Shift+Esc") << std::function<void(TfmAbout*)>(
        [](TfmAbout* w) { QTest::keyClick(w, Qt::Key_Escape, Qt::ShiftModifier); });
    // What the close box and Alt+F4 send: a close request from the window system.
    QTest::newRow("close box") << std::function<void(TfmAbout*)>(
        [](TfmAbout* w) { w->windowHandle()->close(); });
}

void TfmAboutTest::closingEndsTheShowingAndReleasesTheWindow() {
    QFETCH(std::function<void(TfmAbout*)>, closeIt);
    QPointer<TfmAbout> shown;
    bool hiddenAtOnce = false;
    whileShown([&](TfmAbout* window) {
        shown = window;
        closeIt(window);
        hiddenAtOnce = !window->isVisible();
    });
    QVERIFY(hiddenAtOnce);
    QVERIFY(!leftOpen_);
    QVERIFY(shown.isNull());
    QVERIFY(fmAbout_.isNull());
    QVERIFY(owner_->isVisible());
}

void TfmAboutTest::otherKeysDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("A") << int(Qt::Key_A);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("F4") << int(Qt::Key_F4);
}

void TfmAboutTest::otherKeysDoNothing() {
    QFETCH(int, key);
    bool stillShown = false;
    whileShown([&](TfmAbout* window) {
        QTest::keyClick(window, Qt::Key(key));
        stillShown = window->isVisible();
    });
    QVERIFY(stillShown);
    QVERIFY(leftOpen_);
    QVERIFY(opener_.opened.isEmpty());
}

void TfmAboutTest::ownerTakesNoInputWhileShown() {
    auto* button = new QPushButton(QStringLiteral("Open"), owner_.get());
    button->setGeometry(10, 10, 80, 24);
    button->show();
    QSignalSpy clicks(button, &QPushButton::clicked);
    // Through the window system, as a real click comes, so that modality applies.
    const auto clickButton = [&] {
        QTest::mouseClick(owner_->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(owner_.get(), button->rect().center()));
    };
    whileShown([&](TfmAbout* window) {
        QCOMPARE(QApplication::activeModalWidget(), window);
        clickButton();
    });
    QCOMPARE(clicks.count(), 0);
    // Once the window is gone the owner takes input again.
    clickButton();
    QCOMPARE(clicks.count(), 1);
}

void TfmAboutTest::isCentredOnTheOwner_data() {
    QTest::addColumn<QRect>("owner"); // outer bounds

    // The offscreen screen is 800 x 800.
    QTest::newRow("where the test opens it") << QRect(120, 90, 570, 410);
    QTest::newRow("at the screen's corner") << QRect(0, 0, 700, 500);
    QTest::newRow("small") << QRect(300, 200, 200, 100);
    QTest::newRow("partly past the screen's bottom-right") << QRect(500, 600, 570, 410);
}

// Outer frame to outer frame, wherever the owner stands.
void TfmAboutTest::isCentredOnTheOwner() {
    QFETCH(QRect, owner);
    const QMargins frame(owner_->geometry().left() - owner_->frameGeometry().left(),
                         owner_->geometry().top() - owner_->frameGeometry().top(),
                         owner_->frameGeometry().right() - owner_->geometry().right(),
                         owner_->frameGeometry().bottom() - owner_->geometry().bottom());
    owner_->move(owner.topLeft());
    owner_->resize(owner.size().shrunkBy(frame));
    QTRY_COMPARE(owner_->frameGeometry(), owner);

    QRect about;
    whileShown([&](TfmAbout* window) { about = window->frameGeometry(); });
    // Twice the offset of the centres, so that odd sizes count exactly.
    const QPoint offset = (about.topLeft() * 2 + QPoint(about.width(), about.height())) -
                          (owner.topLeft() * 2 + QPoint(owner.width(), owner.height()));
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1/2,%2/2").arg(offset.x()).arg(offset.y())));
}

void TfmAboutTest::linkClicksOpenTheExactAddress_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("mail") << QStringLiteral("lbMailTo")
                          << QByteArray("mailto:brisvel@example.org?subject=Brisvel%20Vellumo");
    QTest::newRow("web") << QStringLiteral("lbURL") << QByteArray("https://example.org");
}

void TfmAboutTest::linkClicksOpenTheExactAddress() {
    QFETCH(QString, label);
    QFETCH(QByteArray, link);
    bool stillShown = false;
    whileShown([&](TfmAbout* window) {
        auto* target = window->findChild<QLabel*>(label);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        stillShown = window->isVisible();
    });
    QCOMPARE(opener_.opened, QList<QByteArray>{link});
    QVERIFY(stillShown);
}

void TfmAboutTest::aClickTakenBackOpensNothing() {
    whileShown([&](TfmAbout* window) {
        auto* target = window->findChild<QLabel*>(QStringLiteral("lbURL"));
        QVERIFY(target);
        // Pressed on the link, let go beside it.
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, -20));
    });
    QVERIFY(opener_.opened.isEmpty());
}

void TfmAboutTest::infoAndPictureIgnoreClicks_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("info") << QStringLiteral("lbInfo");
    QTest::newRow("picture") << QStringLiteral("Image");
}

void TfmAboutTest::infoAndPictureIgnoreClicks() {
    QFETCH(QString, control);
    bool stillShown = false;
    whileShown([&](TfmAbout* window) {
        auto* target = window->findChild<QWidget*>(control);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QTest::mouseDClick(target, Qt::LeftButton);
        stillShown = window->isVisible();
    });
    QVERIFY(stillShown);
    QVERIFY(opener_.opened.isEmpty());
}

void TfmAboutTest::windowFrame() {
    TfmAbout window(owner_.get());
    QCOMPARE(window.windowTitle(), QStringLiteral("About Vellumo"));
    QCOMPARE(window.size(), QSize(268, 129));
    QCOMPARE(window.minimumSize(), QSize(268, 129));
    QCOMPARE(window.maximumSize(), QSize(268, 129));
    const Qt::WindowFlags flags = window.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
}

void TfmAboutTest::controlsArePlaced_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Image") << QStringLiteral("Image") << QRect(6, 0, 100, 105);
    QTest::newRow("Bevel") << QStringLiteral("Bevel") << QRect(0, 110, 268, 19);
    QTest::newRow("lbInfo") << QStringLiteral("lbInfo") << QRect(114, 12, 139, 85);
    QTest::newRow("lbMailTo") << QStringLiteral("lbMailTo") << QRect(120, 113, 145, 15);
    QTest::newRow("lbURL") << QStringLiteral("lbURL") << QRect(3, 113, 118, 17);
}

void TfmAboutTest::controlsArePlaced() {
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    TfmAbout window(owner_.get());
    auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

void TfmAboutTest::infoShowsSixLinesWhole() {
    TfmAbout window(owner_.get());
    auto* info = window.findChild<QLabel*>(QStringLiteral("lbInfo"));
    QVERIFY(info);
    // The project's one version (as major.minor) and release date (year-month-day), the date
    // turned round to day.month.year by hand.
    const QString version = QStringLiteral(VELLUMO_VERSION).section(QLatin1Char('.'), 0, 1);
    const QStringList date = QStringLiteral(VELLUMO_RELEASE_DATE).split(QLatin1Char('-'));
    QCOMPARE(date.size(), 3);
    const QStringList lines{
        QStringLiteral("Vellumo v") + version + QStringLiteral(" Final"),
        QStringLiteral("Release: ") + date[2] + QLatin1Char('.') + date[1] + QLatin1Char('.') +
            date[0],
        QStringLiteral("Brisvel / Vellumo team"),
        QString(),
        QStringLiteral("Simple NFO, DIZ & ASC"),
        QStringLiteral("file viewer in diff charsets"),
    };
    QCOMPARE(info->text(), lines.join(QLatin1Char('\n')));
    QVERIFY2(QRegularExpression(QStringLiteral("^Release: \\d\\d\\.\\d\\d\\.\\d{4}$"))
                 .match(lines[1])
                 .hasMatch(),
             qPrintable(lines[1]));
    QCOMPARE(info->textFormat(), Qt::PlainText); // the "&" shows as itself
    QVERIFY(info->wordWrap());
    QCOMPARE(info->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Each line fits the label's width, so none wraps, and all six fit its height.
    const QFontMetrics metrics(info->font());
    for (const QString& line : lines) {
        QVERIFY2(metrics.horizontalAdvance(line) <= info->width(), qPrintable(line));
    }
    QVERIFY(metrics.lineSpacing() * lines.size() <= info->height());
}

void TfmAboutTest::linksLookLikeLinks_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::newRow("mail") << QStringLiteral("lbMailTo")
                          << QStringLiteral("mailto:brisvel@example.org") << int(Qt::AlignRight);
    QTest::newRow("web") << QStringLiteral("lbURL") << QStringLiteral("https://example.org")
                         << int(Qt::AlignLeft);
}

void TfmAboutTest::linksLookLikeLinks() {
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    TfmAbout window(owner_.get());
    auto* link = window.findChild<QLabel*>(label);
    QVERIFY(link);
    QCOMPARE(link->text(), text);
    QCOMPARE(int(link->alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(!link->font().underline());
    QCOMPARE(link->font().pixelSize(), window.font().pixelSize());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY2(QFontMetrics(link->font()).horizontalAdvance(text) <= link->width(),
             "the link shows whole");
}

void TfmAboutTest::logoShowsTheWindowThroughItsKeyColor() {
    QImage shot;
    QColor ground;
    whileShown([&](TfmAbout* window) {
        shot = window->grab().toImage();
        ground = window->palette().color(QPalette::Window);
    });
    QVERIFY(!shot.isNull());
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&](int x, int y) { return shot.pixelColor(QPoint(x, y) * ratio); };
    // The picture's bottom-left pixel (at 6, 104) shows the window's color, its middle does not.
    QCOMPARE(at(6, 104), ground);
    QVERIFY(at(56, 52) != ground);
    // The color keyed out shows nowhere.
    const QImage logo(QStringLiteral(":/logo/about.png"));
    QCOMPARE(logo.size(), QSize(100, 105));
    const QColor key = logo.pixelColor(0, logo.height() - 1);
    for (int y = 0; y < 105; ++y) {
        for (int x = 6; x < 106; ++x) {
            QVERIFY2(at(x, y) != key, qPrintable(QStringLiteral("key at %1,%2").arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TfmAboutTest)
#include "TfmAboutTest.moc"
