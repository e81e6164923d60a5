#include "gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTest>
#include <QWidget>
#include <climits>

using vellumo::WindowPlacement;

namespace {

// A top-level window that tells its placement of its events, as the main window does.
class PlacedWindow : public QWidget {
public:
    WindowPlacement placement{*this};

protected:
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        placement.moved();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placement.resized(event->oldSize());
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        placement.shown();
    }
};

// The outer size the window is shown at before the user moves it, and where.
constexpr QSize kShownSize(400, 300);
constexpr QPoint kShownAt(100, 100);

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void storedExtremesAreTamed_data();
    void storedExtremesAreTamed();
    void userChangesSnapToTheEdges_data();
    void userChangesSnapToTheEdges();
};

void WindowPlacementTest::storedExtremesAreTamed_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("outer");

    // Far outside every screen, but within what the window system can reckon with.
    QTest::newRow("farthest positions") << QPoint(INT_MAX, INT_MAX) << kShownSize
                                        << QRect(QPoint(1'000'000, 1'000'000), kShownSize);
    // No larger than all the screens together.
    const QSize screens = QGuiApplication::primaryScreen()->virtualGeometry().size();
    QTest::newRow("largest sizes")
        << QPoint(0, 0) << QSize(INT_MAX, INT_MAX) << QRect(QPoint(0, 0), screens);
}

// Stored bounds may hold any 32-bit values; the window comes up where the window system can
// still place it.
void WindowPlacementTest::storedExtremesAreTamed() {
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QRect, outer);

    PlacedWindow window;
    window.placement.restore(position, size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry(), outer);
    QCOMPARE(window.placement.outerBoundsToStore(), outer);
}

void WindowPlacementTest::userChangesSnapToTheEdges_data() {
    QTest::addColumn<QPoint>("movedTo");  // the outer top-left the user moves the window to
    QTest::addColumn<QSize>("resizedTo"); // or the outer size the user gives it
    QTest::addColumn<QRect>("outer");

    // The offscreen screen is 800 x 800, all of it work area.
    const QSize keep;
    const QPoint stay(kShownAt);
    QTest::newRow("near the left edge")
        << QPoint(6, 200) << keep << QRect(QPoint(0, 200), kShownSize);
    QTest::newRow("near the top edge")
        << QPoint(200, 9) << keep << QRect(QPoint(200, 0), kShownSize);
    QTest::newRow("ten pixels from the top")
        << QPoint(200, 10) << keep << QRect(QPoint(200, 10), kShownSize);
    QTest::newRow("past the top-left corner")
        << QPoint(-8, -3) << keep << QRect(QPoint(0, 0), kShownSize);
    QTest::newRow("near the right edge")
        << QPoint(395, 200) << keep << QRect(QPoint(400, 200), kShownSize);
    QTest::newRow("just past the bottom edge")
        << QPoint(200, 505) << keep << QRect(QPoint(200, 500), kShownSize);
    QTest::newRow("far from the edges")
        << QPoint(300, 250) << keep << QRect(QPoint(300, 250), kShownSize);
    // Reckoned with the size before the change: stretching the window to near the right edge
    // leaves it where it stands.
    QTest::newRow("stretched to near the right edge")
        << stay << QSize(695, 300) << QRect(kShownAt, QSize(695, 300));
    QTest::newRow("stretched to near the bottom edge")
        << stay << QSize(400, 696) << QRect(kShownAt, QSize(400, 696));
}

// What the user does to the shown window is snapped against the screen's edges, as start-up's
// placement is.
void WindowPlacementTest::userChangesSnapToTheEdges() {
    QFETCH(QPoint, movedTo);
    QFETCH(QSize, resizedTo);
    QFETCH(QRect, outer);

    PlacedWindow window;
    window.placement.restore(kShownAt, kShownSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry(), QRect(kShownAt, kShownSize));

    if (resizedTo.isValid()) {
        const QSize frame = window.frameGeometry().size() - window.size();
        window.resize(resizedTo - frame);
    } else {
        window.move(movedTo);
    }
    QTRY_COMPARE(window.frameGeometry(), outer);
    QCOMPARE(window.placement.outerBoundsToStore(), outer);
}

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
