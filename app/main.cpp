#include "app/CommandLine.h"
#include "app/SettingsPath.h"
#include "app/TfmMain.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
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
    if (answeredWithoutWindow(vellumo::parseCommandLine(argumentsOf(argc, argv)), name)) {
        return 0;
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLUMO_VERSION));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Vellumo"));

    // QApplication has taken its own options out of argv; the rest are the viewer's, kept as
    // the bytes they were so that any file name opens.
    const vellumo::CommandLine line = vellumo::parseCommandLine(argumentsOf(argc, argv));
    if (answeredWithoutWindow(line, name)) {
        return 0;
    }
    if (line.action == vellumo::CommandLine::Action::Error) {
        std::cerr << name << ": " << line.error << "\nTry '" << name << " --help'.\n";
        return 2;
    }

    const std::filesystem::path executable(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    vellumo::TfmMain fmMain(
        vellumo::resolveSettingsPath(executable, vellumo::currentSettingsHost()),
        std::filesystem::path(line.firstArgument));
    fmMain.show();
    return app.exec();
}
