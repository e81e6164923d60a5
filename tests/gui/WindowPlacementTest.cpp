#include "gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTest>
#include <QWidget>
#include <climits>

using vellumo::OuterBounds;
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
        placement.resized();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        placement.shown();
    }
};

// The outer size the window is shown at before the user moves it, and where.
constexpr QSize kShownSize(400, 300);
constexpr QPoint kShownAt(100, 100);

OuterBounds stored(const QRect& outer) {
    return {outer.topLeft(), outer.size()};
}

} // namespace

namespace QTest {
template <> char* toString(const OuterBounds& bounds) {
    return qstrdup(QStringLiteral("(%1, %2) %3 x %4")
                       .arg(bounds.position.x())
                       .arg(bounds.position.y())
                       .arg(bounds.size.width())
                       .arg(bounds.size.height())
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void storedExtremesAreTamed_data();
    void storedExtremesAreTamed();
    void storedBoundsComeBackAsStored_data();
    void storedBoundsComeBackAsStored();
    void aMovedWindowStoresWhereItStands();
    void userChangesSnapToTheEdges_data();
    void userChangesSnapToTheEdges();
};

void WindowPlacementTest::storedExtremesAreTamed_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QPoint>("storedBack");

    // Far outside every screen, but within what the window system can reckon with; the
    // position stored is still the one that was asked for.
    QTest::newRow("farthest positions")
        << QPoint(INT_MAX, INT_MAX) << kShownSize << QRect(QPoint(1'000'000, 1'000'000), kShownSize)
        << QPoint(INT_MAX, INT_MAX);
    QTest::newRow("farthest negative positions")
        << QPoint(INT_MIN, INT_MIN) << kShownSize
        << QRect(QPoint(-1'000'000, -1'000'000), kShownSize) << QPoint(INT_MIN, INT_MIN);
    // No larger than all the screens together.
    const QSize screens = QGuiApplication::primaryScreen()->virtualGeometry().size();
    QTest::newRow("largest sizes")
        << QPoint(0, 0) << QSize(INT_MAX, INT_MAX) << QRect(QPoint(0, 0), screens) << QPoint(0, 0);
}

// Stored bounds may hold any 32-bit values; the window comes up where the window system can
// still place it, and a window nobody moved stores back the position it was given.
void WindowPlacementTest::storedExtremesAreTamed() {
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QRect, outer);
    QFETCH(QPoint, storedBack);

    PlacedWindow window;
    window.placement.restore(position, size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Left of or above the screens' origin, the offscreen platform shifts a window by its
    // frame's width, as window systems may: where the window really stands is theirs to say.
    const QPoint shift = window.frameGeometry().topLeft() - outer.topLeft();
    QVERIFY2(shift.manhattanLength() <= 4,
             qPrintable(QStringLiteral("shifted by %1,%2").arg(shift.x()).arg(shift.y())));
    QCOMPARE(window.frameGeometry().size(), outer.size());
    QCOMPARE(window.placement.outerBoundsToStore(), (OuterBounds{storedBack, outer.size()}));
}

void WindowPlacementTest::storedBoundsComeBackAsStored_data() {
    QTest::addColumn<QRect>("outer"); // stored, and expected back

    // The offscreen screen is 800 x 800, all of it work area; the window starts at 0, 0 with
    // its own size before the stored bounds are applied.
    QTest::newRow("five from the bottom at a stored height") << QRect(100, 495, 400, 300);
    QTest::newRow("one from the bottom at a stored height") << QRect(100, 300, 400, 499);
    QTest::newRow("five from the right at a stored width") << QRect(495, 100, 300, 400);
    QTest::newRow("near both far edges") << QRect(491, 493, 300, 300);
    QTest::newRow("flush with the bottom-right corner") << QRect(400, 500, 400, 300);
    QTest::newRow("outside every screen") << QRect(9000, 3000, 400, 300);
}

// The stored top, left, height and width applied one after another bring the window back where
// it was stored, however near the right or bottom edge: resizing a placed window never moves it.
void WindowPlacementTest::storedBoundsComeBackAsStored() {
    QFETCH(QRect, outer);

    PlacedWindow window;
    window.resize(200, 150);
    window.placement.restore(outer.topLeft(), outer.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry(), outer);
    QCOMPARE(window.placement.outerBoundsToStore(), stored(outer));
}

// Once the user has moved the window, where it stands is what is stored, also after a start far
// away.
void WindowPlacementTest::aMovedWindowStoresWhereItStands() {
    PlacedWindow window;
    window.placement.restore(QPoint(INT_MAX, 100), kShownSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nobody can take hold of a window on no screen: moved from there, by the window system
    // keeping it within reach, it still stores the place it was given.
    window.move(1'000'500, 100);
    QCOMPARE(window.placement.outerBoundsToStore(),
             (OuterBounds{QPoint(INT_MAX, 100), kShownSize}));
    window.move(200, 100);
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(200, 100));
    QCOMPARE(window.placement.outerBoundsToStore(),
             (OuterBounds{QPoint(INT_MAX, 100), kShownSize}));

    // Moved on the screen, by the user.
    window.move(250, 120);
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(250, 120));
    QCOMPARE(window.placement.outerBoundsToStore(), stored(QRect(QPoint(250, 120), kShownSize)));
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
    QCOMPARE(window.placement.outerBoundsToStore(), stored(outer));
}

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
