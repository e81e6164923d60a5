#include "core/files/RunningExecutable.h"
#include "core/options/CommandLine.h"
#include "core/settings/SettingsPath.h"
#include "gui/FontConfigPreload.h"
#include "gui/RegisterShellExtensionsCommand.h"
#include "gui/TfmMain.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QSessionManager>
#include <exception>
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

// The executable's own bytes: a folder whose name is not UTF-8 still holds the settings. Qt's
// guess from the command line serves where the system does not say (no /proc).
std::filesystem::path executable() {
    std::filesystem::path path = vellumo::runningExecutable();
    if (path.empty()) {
        path = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    }
    return path;
}

// Undoes File > Associations in the user's folders; the package's removal cannot, as it must not
// touch home folders.
int unregister(const std::string& name) {
    try {
        vellumo::unregisterShellExtensions();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << name << ": " << error.what() << std::endl;
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string name = programName(argc, argv);
    // Kept as the bytes they were, so that any file name opens.
    const vellumo::CommandLine line = vellumo::parseCommandLine(argumentsOf(argc, argv));
    // These need no display: answered before the window system is reached.
    switch (line.action) {
    case vellumo::CommandLine::Action::ShowHelp:
        std::cout << vellumo::viewerHelpText(name) << std::flush;
        return 0;
    case vellumo::CommandLine::Action::ShowVersion:
        std::cout << vellumo::versionText(name) << std::flush;
        return 0;
    case vellumo::CommandLine::Action::Unregister:
        return unregister(name);
    case vellumo::CommandLine::Action::Run:
        break;
    }

    // Read on the second core while Qt connects to the display, which takes longer.
    vellumo::FontConfigPreload fontConfig;

    // Qt would take any argument that looks like one of its options (-reverse, -platform, ...)
    // for itself, whatever file it names: it is shown the program's name alone, and takes its
    // settings from the environment (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...).
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLUMO_VERSION));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Vellumo"));
    // A session manager starts the viewer again at the next login with the command given here.
    // Qt's own, "vellumo -session <id>", would open a file named "-session": the viewer keeps
    // nothing of a session, so the program alone is the command.
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app, [](QSessionManager& manager) {
        manager.setRestartCommand(
            {QFile::decodeName(QByteArray::fromStdString(executable().string()))});
    });

    // Accessibility asks the session bus about itself as soon as the window's first control is
    // made; connecting to the bus on the second core meanwhile takes that wait off the window's
    // way to the screen.
    const std::jthread sessionBus([] { QDBusConnection::sessionBus(); });

    // The window measures its menus and status bar before it is shown.
    fontConfig.wait();
    vellumo::TfmMain fmMain(
        vellumo::resolveSettingsPath(executable(), vellumo::currentSettingsHost()),
        std::filesystem::path(line.firstArgument));
    fmMain.show();
    return app.exec();
}
