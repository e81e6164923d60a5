#include "core/options/CommandLine.h"
#include "core/settings/SettingsPath.h"
#include "gui/FontConfigPreload.h"
#include "gui/TfmMain.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> argumentsOf(int argc, char* argv[]) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::string programName(int argc, char* argv[]) {
    const std::string path = argc > 0 && argv[0] ? argv[0] : "vellumo";
    return std::filesystem::path(path).filename().string();
}

// Help and version need no display: answer them before the window system is reached.
bool answeredWithoutWindow(const vellumo::CommandLine& line, const std::string& name) {
    switch (line.action) {
    case vellumo::CommandLine::Action::ShowHelp:
        std::cout << vellumo::viewerHelpText(name) << std::flush;
        return true;
    case vellumo::CommandLine::Action::ShowVersion:
        std::cout << vellumo::versionText(name) << std::flush;
        return true;
    default:
        return false;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string name = programName(argc, argv);
    const std::vector<std::string> arguments = argumentsOf(argc, argv);
    if (answeredWithoutWindow(vellumo::parseCommandLine(arguments), name)) {
        return 0;
    }

    // Read on the second core while Qt connects to the display, which takes longer.
    vellumo::FontConfigPreload fontConfig;

    // Qt takes its own options out of the arguments it is shown; from "--" on they are the
    // viewer's alone, so Qt is shown only those before it.
    const std::size_t forToolkit = vellumo::toolkitArgumentCount(arguments);
    int toolkitArgc = static_cast<int>(forToolkit) + 1;
    QApplication app(toolkitArgc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLUMO_VERSION));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Vellumo"));

    // What Qt left of its share, then the rest as given, kept as the bytes they were so that
    // any file name opens.
    std::vector<std::string> viewerArguments = argumentsOf(toolkitArgc, argv);
    viewerArguments.insert(viewerArguments.end(),
                           arguments.begin() + static_cast<std::ptrdiff_t>(forToolkit),
                           arguments.end());
    const vellumo::CommandLine line = vellumo::parseCommandLine(viewerArguments);
    if (answeredWithoutWindow(line, name)) {
        return 0;
    }

    // Accessibility asks the session bus about itself as soon as the window's first control is
    // made; connecting to the bus on the second core meanwhile takes that wait off the window's
    // way to the screen.
    const std::jthread sessionBus([] { QDBusConnection::sessionBus(); });

    // The window measures its menus and status bar before it is shown.
    fontConfig.wait();
    const std::filesystem::path executable(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    vellumo::TfmMain fmMain(
        vellumo::resolveSettingsPath(executable, vellumo::currentSettingsHost()),
        std::filesystem::path(line.firstArgument));
    fmMain.show();
    return app.exec();
}
