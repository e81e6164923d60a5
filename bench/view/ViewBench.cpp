// Times the viewer's window on the offscreen platform: from creating the window to its first
// paint, for an empty window, a bare QMainWindow and files of 10 KB, 100 MB and 1 GB; then a
// charset switch and a page step on each open file, each including the repaint it causes.
// Opening must not cost more than reading the file, and switching or paging must cost the
// same whatever the file's size.

#include "PaintProbe.h"
#include "gui/TextView.h"
#include "gui/TfmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using vellumo::bench::PaintProbe;
using vellumo::bench::waitForPaint;

using Clock = QElapsedTimer;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Art-like lines of 79 bytes (box drawing, blocks, shades, text) and CR LF.
std::string artLines(std::size_t bytes) {
    static const std::string kLines[] = {
        "\xC9" + std::string(77, '\xCD') + "\xBB",
        "\xBA  \xDB\xDB\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0  R E L E A S E   I N F O  "
        "\xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB\xDB\xDB" +
            std::string(25, ' ') + "\xBA",
        "\xBA Supplier : nobody in particular   Date : 01.02.1995   Disks : 01/01    " +
            std::string(3, ' ') + "\xBA",
        "\xC8" + std::string(77, '\xCD') + "\xBC",
    };
    std::string text;
    text.reserve(bytes + 128);
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        std::string line = kLines[i % 4];
        line.resize(79, ' ');
        text += line;
        text += "\r\n";
    }
    text.resize(bytes);
    return text;
}

bool writeFile(const std::filesystem::path& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    const std::string block = artLines(std::min<std::size_t>(bytes, 81 * 12945)); // ~1 MB
    std::size_t written = 0;
    while (out && written < bytes) {
        const std::size_t n = std::min(block.size(), bytes - written);
        out.write(block.data(), static_cast<std::streamsize>(n));
        written += n;
    }
    return static_cast<bool>(out);
}

std::size_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return 0;
}

struct FileCase {
    const char* name;
    std::size_t bytes;
};

struct Figures {
    double firstPaintMs = 0;
    double switchMs = 0;
    double pageMs = 0;
};

double timeBareWindow() {
    Clock clock;
    clock.start();
    QMainWindow window;
    PaintProbe probe(&window);
    window.resize(570, 410);
    window.show();
    waitForPaint(probe);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

Figures timeViewer(const std::filesystem::path& settings, const std::filesystem::path& file,
                   int steps) {
    Figures figures;
    Clock clock;
    clock.start();
    auto window = std::make_unique<vellumo::TfmMain>(settings, file);
    PaintProbe probe(window->Memo);
    window->show();
    waitForPaint(probe);
    figures.firstPaintMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    std::vector<double> switches;
    for (int i = 0; i < steps; ++i) {
        QAction* entry = i % 2 == 0 ? window->mnuANSI : window->mnuOEM;
        clock.restart();
        entry->trigger();
        window->Memo->repaint();
        switches.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::vector<double> pages;
    for (int i = 0; i < steps; ++i) {
        clock.restart();
        window->Memo->scrollStep(vellumo::TextView::ScrollStep::PageDown);
        window->Memo->repaint();
        pages.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    figures.switchMs = median(switches);
    figures.pageMs = median(pages);
    window.reset();
    QCoreApplication::processEvents();
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellumo-view-bench-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path root(QFile::encodeName(folder.path()).toStdString());
    const auto settings = root / "vellumo.ini";
    constexpr int kRuns = 5;
    constexpr int kSteps = 21;

    // The first window pays for loading fonts and plug-ins; measure from the second.
    timeBareWindow();
    timeViewer(settings, {}, 1);

    std::vector<double> bare;
    std::vector<double> empty;
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(timeBareWindow());
        empty.push_back(timeViewer(settings, {}, 1).firstPaintMs);
    }
    const double bareMs = median(bare);
    const double emptyMs = median(empty);
    std::printf("start-up to first paint (median of %d)\n", kRuns);
    std::printf("  bare QMainWindow        %8.1f ms\n", bareMs);
    std::printf("  Vellumo, no file        %8.1f ms   (%+.1f ms)\n", emptyMs, emptyMs - bareMs);

    const FileCase cases[] = {
        {"10 KB", 10 * 1024},
        {"100 MB", 100 * 1024 * 1024},
        {"1 GB", std::size_t{1024} * 1024 * 1024},
    };
    std::printf("\n%-8s %14s %14s %12s %12s\n", "file", "first paint", "over empty", "switch",
                "page step");
    std::optional<Figures> smallest;
    for (const FileCase& c : cases) {
        const auto file = root / "art.nfo";
        std::error_code error;
        const auto space = std::filesystem::space(root, error);
        const bool fits = !error && space.available > c.bytes * 2 + (std::size_t{1} << 30) &&
                          availableMemory() > c.bytes * 3;
        if (!fits || !writeFile(file, c.bytes)) {
            std::printf("%-8s skipped: not enough disk or memory\n", c.name);
            std::filesystem::remove(file, error);
            continue;
        }
        const int runs = c.bytes > (std::size_t{200} << 20) ? 2 : kRuns;
        std::vector<double> paints;
        std::vector<double> switches;
        std::vector<double> pages;
        for (int run = 0; run < runs; ++run) {
            const Figures f = timeViewer(settings, file, kSteps);
            paints.push_back(f.firstPaintMs);
            switches.push_back(f.switchMs);
            pages.push_back(f.pageMs);
        }
        std::filesystem::remove(file, error);
        const Figures f{median(paints), median(switches), median(pages)};
        std::printf("%-8s %11.1f ms %+11.1f ms %9.3f ms %9.3f ms\n", c.name, f.firstPaintMs,
                    f.firstPaintMs - emptyMs, f.switchMs, f.pageMs);
        if (!smallest) {
            smallest = f;
        } else {
            std::printf("         ratio to 10 KB: switch %.2f, page step %.2f\n",
                        f.switchMs / smallest->switchMs, f.pageMs / smallest->pageMs);
        }
    }
    return 0;
}
