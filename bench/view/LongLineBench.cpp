// Times the viewer on a file that is one long line (200 MB of "A" unless a size in MB is given):
// from creating the window to its first paint under code page 437 and under Shift JIS, a charset
// switch to the other and back, End twice (the caret to the line's end), and copying the whole
// line, each including the repaint it causes. Then a line of one letter with ten million Thai vowel
// marks on it: the first paint and a key press. Each figure comes with the peak resident memory
// while it was taken and what stays resident after it.
//   vellumo-bench-long-line [MB]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; makes its file in the
// temporary folder.

#include "PaintProbe.h"
#include "gui/TextView.h"
#include "gui/TfmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using vellumo::bench::PaintProbe;
using vellumo::bench::waitForPaint;

// Resident memory now and at its peak since the last reset, in MB, from /proc/self/status.
struct Resident {
    double nowMb = 0;
    double peakMb = 0;
};

Resident resident() {
    std::ifstream status("/proc/self/status");
    std::string key;
    Resident figures;
    while (status >> key) {
        double kilobytes = 0;
        if (key == "VmRSS:" && status >> kilobytes) {
            figures.nowMb = kilobytes / 1024;
        } else if (key == "VmHWM:" && status >> kilobytes) {
            figures.peakMb = kilobytes / 1024;
        }
    }
    return figures;
}

// Starts a new peak from what is resident now (Linux: "5" to clear_refs resets VmHWM).
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// `first`, then `bytes` bytes of `fill`.
bool writeOneLine(const std::filesystem::path& path, const std::string& first, char fill,
                  std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    out << first;
    const std::string block(std::size_t{1} << 20, fill);
    for (std::size_t written = 0; out && written < bytes; written += block.size()) {
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min(block.size(), bytes - written)));
    }
    return static_cast<bool>(out);
}

void writeSettings(const std::filesystem::path& path, int charset) {
    std::ofstream(path, std::ios::binary) << "[Charset]\r\nIndex=" << charset << "\r\n";
}

// Runs one step and prints its time and memory.
void measure(const char* what, const std::function<void()>& step) {
    const Resident before = resident();
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    step();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const Resident after = resident();
    std::printf("  %-34s %10.1f ms   peak %7.0f MB (%+7.0f)   after %7.0f MB\n", what, ms,
                after.peakMb, after.peakMb - before.nowMb, after.nowMb);
    std::fflush(stdout);
}

// A window on `file` under `charset`, timed from its making to its first paint.
std::unique_ptr<vellumo::TfmMain> openAndPaint(const std::filesystem::path& folder,
                                               const std::filesystem::path& file, int charset) {
    const auto settings = folder / "vellumo.ini";
    writeSettings(settings, charset);
    std::unique_ptr<vellumo::TfmMain> window;
    measure("open and first paint", [&] {
        window = std::make_unique<vellumo::TfmMain>(settings, file);
        PaintProbe probe(window->Memo);
        window->show();
        waitForPaint(probe);
    });
    return window;
}

void runCase(const std::filesystem::path& folder, const std::filesystem::path& file,
             const char* name, int charset, QAction* vellumo::TfmMain::*other,
             QAction* vellumo::TfmMain::*back) {
    std::printf("%s\n", name);
    std::unique_ptr<vellumo::TfmMain> window = openAndPaint(folder, file, charset);
    vellumo::TextView* view = window->Memo;
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
        view->repaint();
    };
    measure("switch to the other charset", [&] {
        ((*window).*other)->trigger();
        view->repaint();
    });
    measure("switch back", [&] {
        ((*window).*back)->trigger();
        view->repaint();
    });
    view->setFocus();
    measure("End (first time)", [&] { press(Qt::Key_End); });
    measure("Home", [&] { press(Qt::Key_Home); });
    measure("End (again)", [&] { press(Qt::Key_End); });
    measure("select all and copy", [&] {
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &selectAll);
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &copy);
        view->repaint();
    });
    QGuiApplication::clipboard()->clear();
    window.reset();
    QCoreApplication::processEvents();
}

void runMarks(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::printf("Thai, \"A\" and ten million vowel marks on it\n");
    std::unique_ptr<vellumo::TfmMain> window = openAndPaint(folder, file, 222);
    vellumo::TextView* view = window->Memo;
    view->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Home}) {
        const std::string name = "key " + QKeySequence(key).toString().toStdString();
        measure(name.c_str(), [&] {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &event);
            view->repaint();
        });
    }
    window.reset();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::size_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200;
    QApplication app(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellumo-long-line-bench-XXXXXX"));
    if (!folder.isValid() || megabytes == 0) {
        std::fprintf(stderr, "usage: vellumo-bench-long-line [MB]; needs a temporary folder\n");
        return 1;
    }
    const std::filesystem::path root(QFile::encodeName(folder.path()).toStdString());
    const auto file = root / "line.nfo";
    if (!writeOneLine(file, {}, 'A', megabytes * 1000 * 1000)) {
        std::fprintf(stderr, "cannot write %zu MB to the temporary folder\n", megabytes);
        return 1;
    }
    std::printf("one line of %zu MB of \"A\"\n", megabytes);
    runCase(root, file, "code page 437", 255, &vellumo::TfmMain::mnuSHIFTJIS,
            &vellumo::TfmMain::mnuOEM);
    runCase(root, file, "Shift JIS", 128, &vellumo::TfmMain::mnuOEM,
            &vellumo::TfmMain::mnuSHIFTJIS);
    // 0xD4 is SARA I in code page 874, a vowel mark that sits on the letter before it.
    if (!writeOneLine(file, "A", '\xD4', 10 * 1000 * 1000)) {
        std::fprintf(stderr, "cannot write the file of marks\n");
        return 1;
    }
    runMarks(root, file);
    return 0;
}
