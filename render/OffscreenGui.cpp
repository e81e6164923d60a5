#include "render/OffscreenGui.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace vellumo {

namespace {

QtMessageHandler qtDefaultHandler = nullptr;

// Qt's notes on the environment ("XDG_RUNTIME_DIR not set", ...) are for developers and would
// only muddle a tool's own messages; errors still come through.
void passOnErrorsOnly(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) {
        return;
    }
    if (qtDefaultHandler) {
        qtDefaultHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

OffscreenGui::OffscreenGui(const char* programName)
    : argv_{const_cast<char*>(programName), nullptr} {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qtDefaultHandler = qInstallMessageHandler(passOnErrorsOnly);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    // The platform plugin is loaded; no other plugin is wanted, and with no folder to look in,
    // none is loaded later (image formats, input methods) with the libraries it needs.
    QCoreApplication::setLibraryPaths({});
}

OffscreenGui::~OffscreenGui() = default;

void OffscreenGui::exitNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace vellumo
