#include "core/document/DocumentReader.h"
#include "core/document/IndexPacer.h"
#include "gui/TextView.h"
#include "gui/TextViewAccessible.h"
#include "support/DocumentLines.h"
#include "support/TempFolder.h"
#include "support/UnicodeBytes.h"

#include <QAccessible>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using vellumo::Document;
using vellumo::IndexOptions;
using vellumo::IndexPacer;
using vellumo::TextPosition;
using vellumo::TextView;
using vellumo::TextViewAccessible;
using vellumo::test::linesOf;
using vellumo::test::TempFolder;

namespace {

std::string numberedLines(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    return text;
}

std::vector<std::string> linesOf(const TextView& view) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < view.textLines().lineCount(); ++i) {
        lines.emplace_back(view.textLines().line(i));
    }
    return lines;
}

// A view showing a file whose lines are still being found: the indexer is held at `hold`
// until the test lets it go.
struct HeldView {
    TempFolder folder;
    std::string bytes;
    std::shared_ptr<IndexPacer> pacer = std::make_shared<IndexPacer>();
    TextView view;

    HeldView(std::string fileBytes, std::size_t hold) : bytes(std::move(fileBytes)) {
        const std::filesystem::path path = folder.write("big.nfo", bytes);
        pacer->holdAt(hold);
        view.resize(400, 300);
        view.show();
        view.setFocus();
        view.setDocument(vellumo::openDocument(path, IndexOptions{0, pacer}));
        pacer->waitUntilHeld();
        view.catchUpWithIndex();
    }

    // Lets the indexer run to the end and the view take what it found, as the timer would.
    void finish() {
        pacer->release();
        pacer->waitUntilFinished();
        view.catchUpWithIndex();
    }

    std::size_t lines() const { return view.textLines().lineCount(); }
};

} // namespace

class IndexingViewTest : public QObject {
    Q_OBJECT

private slots:
    // Keys that need the end wait until the index gets there, then are carried out in the
    // order typed, the keys after them too.
    void endKeysWaitForTheIndex() {
        HeldView held(numberedLines(5000), 4000);
        const std::size_t known = held.lines();
        QVERIFY(known > 0 && known < 5000);
        QTest::keyClick(&held.view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&held.view, Qt::Key_Up);
        QCOMPARE(held.view.caret().line, std::size_t{0});
        QCOMPARE(held.view.waitingKeyCount(), std::size_t{2});
        // The view's own scrolling goes as far as the lines found.
        for (int i = 0; i < 100; ++i) {
            held.view.scrollStep(TextView::ScrollStep::PageDown);
        }
        QVERIFY(held.view.topLine() + held.view.visibleRows() <= known);

        held.finish();
        QCOMPARE(held.lines(), std::size_t{5000});
        QCOMPARE(held.view.waitingKeyCount(), std::size_t{0});
        QCOMPARE(held.view.caret().line, std::size_t{4998});
        QCOMPARE(held.view.topLine(), 5000 - held.view.visibleRows());
    }

    // Left to itself the view follows the index with its timer, nothing else waking it: the
    // key that waited is carried out once the whole file is found.
    void theViewFollowsTheIndexByItself() {
        const TempFolder folder;
        const std::filesystem::path path = folder.write("big.nfo", numberedLines(300000));
        TextView view;
        view.resize(400, 300);
        view.show();
        view.setFocus();
        view.setDocument(vellumo::openDocument(path, IndexOptions{0, nullptr}));
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(view.textLines().lineCount(), std::size_t{300000}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(view.caret().line, std::size_t{299999}, 20000);
        QCOMPARE(view.topLine(), 300000 - view.visibleRows());
    }

    // Page Down near the end of what is known waits as well; carried out, the pages end where
    // the file ends.
    void pageDownReachesTheEndOnceIndexed() {
        HeldView held(numberedLines(1000), 600);
        const std::size_t known = held.lines();
        const std::size_t presses = 1000 / held.view.visibleRows() + 2;
        for (std::size_t i = 0; i < presses; ++i) {
            QTest::keyClick(&held.view, Qt::Key_PageDown);
        }
        QVERIFY(held.view.waitingKeyCount() > 0);
        QVERIFY(held.view.caret().line < known);
        held.finish();
        QCOMPARE(held.view.waitingKeyCount(), std::size_t{0});
        QCOMPARE(held.view.caret().line, std::size_t{999});
        QCOMPARE(held.view.topLine(), 1000 - held.view.visibleRows());
    }

    // Select All waits for the whole text.
    void selectAllWaitsForTheIndex() {
        HeldView held(numberedLines(2000), 1000);
        held.view.selectAll();
        QVERIFY(!held.view.hasSelection());
        held.finish();
        QCOMPARE(held.view.selection().end.line, std::size_t{1999});
        QCOMPARE(held.view.selection().start.line, std::size_t{0});
    }

    // A screen reader is told the text known so far, counted from the index (one code unit a
    // byte in the DOS charset) rather than decoded, and the whole text once it is known.
    void screenReadersReadWhatIsKnown() {
        HeldView held(numberedLines(3000), 20000);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&held.view);
        QVERIFY(accessible && accessible->textInterface());
        const auto unitsOf = [&](std::size_t lines) {
            std::size_t units = lines == 0 ? 0 : lines - 1;
            for (std::size_t i = 0; i < lines; ++i) {
                units += held.view.textLines().line(i).size();
            }
            return static_cast<int>(units);
        };
        const std::size_t known = held.lines();
        QCOMPARE(accessible->textInterface()->characterCount(), unitsOf(known));
        const int knownUnits = accessible->textInterface()->characterCount();
        const QString last = QStringLiteral("line %1").arg(known - 1);
        QCOMPARE(accessible->textInterface()->text(knownUnits - static_cast<int>(last.size()),
                                                   knownUnits),
                 last);

        held.finish();
        const int all = accessible->textInterface()->characterCount();
        QCOMPARE(all, unitsOf(3000));
        QCOMPARE(accessible->textInterface()->text(all - 9, all), QStringLiteral("line 2999"));
        QCOMPARE(accessible->textInterface()->text(0, 13), QStringLiteral("line 0\nline 1"));
    }

    // In Unicode the text is counted by decoding it, in slices: a screen reader reads what is
    // counted of the lines found so far, and the lines found later are counted on from there.
    void screenReadersReadWhatIsCountedOfAUnicodeFile() {
        TextViewAccessible::setCounting({8 * 1024, 2 * 1024});
        const std::string text = numberedLines(3000);
        const std::string utf16 = vellumo::test::kUtf16LeMark + vellumo::test::utf16Le(text);
        HeldView held(utf16, utf16.size() / 2);
        QVERIFY(held.view.showsUnicode());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&held.view);
        QVERIFY(accessible && accessible->textInterface());
        QAccessibleTextInterface* read = accessible->textInterface();
        const auto unitsOf = [&](std::size_t lines) {
            std::size_t units = lines == 0 ? 0 : lines - 1;
            for (std::size_t i = 0; i < lines; ++i) {
                units += held.view.textLines().line(i).size() / 2;
            }
            return static_cast<int>(units);
        };
        const auto countedAfterSlices = [&](int expected) {
            for (int rounds = 0; read->characterCount() < expected && rounds < 100000; ++rounds) {
                QCoreApplication::processEvents();
            }
            return read->characterCount();
        };
        const std::size_t known = held.lines();
        QVERIFY(known > 0 && known < 3000);
        QVERIFY(read->characterCount() < unitsOf(known));
        QCOMPARE(countedAfterSlices(unitsOf(known)), unitsOf(known));

        held.finish();
        const int all = unitsOf(3000);
        QVERIFY(read->characterCount() < all);
        QCOMPARE(countedAfterSlices(all), all);
        QCOMPARE(read->text(all - 9, all), QStringLiteral("line 2999"));
        QCOMPARE(read->text(0, 13), QStringLiteral("line 0\nline 1"));
        TextViewAccessible::setCounting({});
    }

    // Another program cuts the file short while it is shown: drawing the lines it lost shows
    // zeros rather than ending the program, and the view then shows what remains, the caret
    // on its last line.
    void fileCutShortWhileShown() {
        TempFolder folder;
        const std::string bytes = numberedLines(20000);
        const std::filesystem::path path = folder.write("cut.nfo", bytes);
        TextView view;
        view.resize(400, 300);
        view.show();
        view.setFocus();
        view.setDocument(vellumo::openDocument(path));
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(view.caret().line, std::size_t{19999});

        const std::size_t kept = 10000;
        std::filesystem::resize_file(path, kept);
        view.grab();
        QVERIFY(view.document().shrunk());
        view.catchUpWithIndex();
        const Document remaining = Document::fromFile(bytes.substr(0, kept));
        QCOMPARE(linesOf(view), linesOf(remaining));
        QCOMPARE(view.caret().line, remaining.lineCount() - 1);
        QVERIFY(view.topLine() + view.visibleRows() >= remaining.lineCount());
        view.grab();
        QVERIFY(!view.document().shrunk());
    }

    // Switching between code pages while the lines are looked for changes no line and waits for
    // nothing; Unicode to a code page and back looks for the lines again, in the background.
    void charsetSwitchesDuringIndexing() {
        {
            HeldView held(numberedLines(3000), 20000);
            const std::vector<std::string> known = linesOf(held.view);
            held.view.setCharset(0);
            held.view.setCharset(204);
            QCOMPARE(linesOf(held.view), known);
            QVERIFY(held.view.document().indexing());
            held.finish();
            QCOMPARE(linesOf(held.view), linesOf(Document::fromFile(held.bytes)));
        }
        {
            const std::string text = numberedLines(3000);
            const std::string utf16 = vellumo::test::kUtf16LeMark + vellumo::test::utf16Le(text);
            HeldView held(utf16, utf16.size() / 4);
            QVERIFY(held.view.showsUnicode());
            QVERIFY(held.lines() > 0 && held.lines() < 3000);
            // As bytes, UTF-16 text ends at its first zero byte.
            held.view.setCharset(204);
            QVERIFY(!held.view.showsUnicode());
            held.pacer->waitUntilFinished();
            held.view.catchUpWithIndex();
            QCOMPARE(held.lines(), std::size_t{1});

            held.pacer->holdAt(utf16.size() / 2);
            held.view.showUnicode();
            QVERIFY(held.view.showsUnicode());
            held.pacer->waitUntilHeld();
            held.view.catchUpWithIndex();
            QVERIFY(held.lines() > 0 && held.lines() < 3000);
            held.finish();
            QCOMPARE(linesOf(held.view), linesOf(Document::fromFile(utf16)));
        }
    }
};

QTEST_MAIN(IndexingViewTest)
#include "IndexingViewTest.moc"
