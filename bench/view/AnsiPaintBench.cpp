// Times painting a full view of ANSI art against a full view of text of the same size, on the
// offscreen platform: a whole repaint, and a page step with its repaint. The art is made here:
// blocks, shades, lines and letters in colors that change every few cells, and, as the worst
// case, in every cell. For reference, the same cells drawn as `vellumo-cat --png` draws them.

#include "PaintProbe.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/charsets/LineDecoder.h"
#include "core/document/Document.h"
#include "gui/TextView.h"
#include "render/AnsiScreenPainter.h"
#include "render/ArtFont.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using vellumo::TextView;

constexpr int kColumns = 80;
constexpr int kRows = 60;
constexpr int kArtRows = 2000;
constexpr int kRepeats = 41;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The same numbers on every run.
class Numbers {
public:
    std::uint32_t next(std::uint32_t below) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % below;
    }

private:
    std::uint64_t state_ = 1;
};

const char kArtCharacters[] = "\xDB\xDB\xDB\xB0\xB1\xB2\xDC\xDF\xDD\xDE\xC4\xCD\xBA\xC9\xBBHi! .";

// Rows of art whose look changes after runs of 1 to `longestRun` cells.
std::string artText(int longestRun) {
    Numbers numbers;
    std::string text;
    for (int row = 0; row < kArtRows; ++row) {
        for (int column = 0; column < kColumns;) {
            text += "\x1B[" + std::string(numbers.next(2) ? "1;" : "0;") +
                    std::to_string(30 + numbers.next(8)) + ";" +
                    std::to_string(40 + numbers.next(8)) + "m";
            const int run =
                1 + static_cast<int>(numbers.next(static_cast<std::uint32_t>(longestRun)));
            const char ch = kArtCharacters[numbers.next(sizeof kArtCharacters - 1)];
            for (int i = 0; i < run && column < kColumns; ++i, ++column) {
                text += ch;
            }
        }
    }
    return text;
}

// Text lines of the same cells, without the escapes.
std::string plainText() {
    Numbers numbers;
    std::string text;
    for (int row = 0; row < kArtRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            text += kArtCharacters[numbers.next(sizeof kArtCharacters - 1)];
        }
        text += "\r\n";
    }
    return text;
}

struct Figures {
    double repaintMs = 0;
    double pageMs = 0;
};

Figures timeView(const std::function<void(TextView&)>& load) {
    TextView view;
    load(view);
    const QSizeF cell = view.cellSize();
    view.resize(static_cast<int>(kColumns * cell.width()) + 2,
                static_cast<int>(kRows * cell.height()) + 2);
    vellumo::bench::PaintProbe probe(&view);
    view.show();
    vellumo::bench::waitForPaint(probe);
    QElapsedTimer clock;
    std::vector<double> repaints;
    std::vector<double> pages;
    for (int i = 0; i < kRepeats; ++i) {
        clock.start();
        view.repaint();
        repaints.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        clock.start();
        view.scrollStep(i % 20 < 10 ? TextView::ScrollStep::PageDown
                                    : TextView::ScrollStep::PageUp);
        view.repaint();
        pages.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return {median(repaints), median(pages)};
}

// The same window of cells drawn as the picture export draws them.
double timePictureDrawing(const vellumo::AnsiScreen& screen) {
    const vellumo::ArtPainter painter(vellumo::ArtStyle{vellumo::artFont(8), Qt::white, Qt::black},
                                      1.0);
    QImage image(kColumns * painter.grid().cellWidth, kRows * painter.grid().cellHeight,
                 QImage::Format_RGB32);
    const auto decoder = vellumo::makeLineDecoder(255);
    QElapsedTimer clock;
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        clock.start();
        vellumo::renderAnsiInto(image, painter, screen, *decoder,
                                static_cast<std::size_t>(i % 10) * kRows);
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

void print(const char* what, const Figures& figures, double textMs) {
    std::printf("%-34s %9.2f ms %9.2f ms   %5.2fx text\n", what, figures.repaintMs, figures.pageMs,
                figures.repaintMs / textMs);
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const std::string text = plainText();
    const std::string runs = artText(6);
    const std::string cells = artText(1);

    // The first view pays for fonts and plug-ins.
    timeView([&](TextView& view) { view.setDocument(vellumo::Document::fromBytes(text)); });

    std::printf("a view of %d x %d cells at 8 points, median of %d\n", kColumns, kRows, kRepeats);
    std::printf("%-34s %12s %12s\n", "", "repaint", "page step");
    const Figures plain =
        timeView([&](TextView& view) { view.setDocument(vellumo::Document::fromBytes(text)); });
    print("text", plain, plain.repaintMs);
    print("ANSI, looks in runs of 1-6 cells",
          timeView([&](TextView& view) { view.setAnsiScreen(vellumo::interpretAnsi(runs)); }),
          plain.repaintMs);
    print("ANSI, a new look every cell",
          timeView([&](TextView& view) { view.setAnsiScreen(vellumo::interpretAnsi(cells)); }),
          plain.repaintMs);
    std::printf("%-34s %9.2f ms\n", "the same cells as --png draws them",
                timePictureDrawing(vellumo::interpretAnsi(runs)));
    return 0;
}
