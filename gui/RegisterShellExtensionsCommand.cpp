#include "gui/RegisterShellExtensionsCommand.h"

#include "core/desktop/FileTypeRegistration.h"
#include "core/desktop/XdgAssociationStore.h"
#include "core/files/RunningExecutable.h"

#include <QFile>
#include <QMessageBox>

namespace vellumo {

namespace {

bool userAgrees(QWidget* owner) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vellumo"),
                    QStringLiteral("Associate *.nfo, *.diz & *.asc files with Vellumo?"),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setObjectName(QString::fromLatin1(kRegisterQuestionObjectName));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The program's icon as built into it; pictures that are missing are simply not offered (nor
// looked for when unregistering, as registering wrote none).
std::vector<IconImage> programIcon() {
    std::vector<IconImage> icons;
    for (int pixels : {16, 32, 48, 256}) {
        QFile file(QStringLiteral(":/icons/vellumo-%1.png").arg(pixels));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            icons.push_back({pixels, bytes.toStdString()});
        }
    }
    QFile scalable(QStringLiteral(":/icons/vellumo.svg"));
    if (scalable.open(QIODevice::ReadOnly)) {
        icons.push_back({0, scalable.readAll().toStdString()});
    }
    return icons;
}

XdgAssociationStore userStore() {
    return XdgAssociationStore({XdgFolders::fromEnvironment(), "Vellumo", programIcon(), {}});
}

} // namespace

void registerShellExtensions(QWidget* owner, AssociationStore& store,
                             const std::function<std::string()>& executablePath) {
    if (!userAgrees(owner)) {
        return;
    }
    registerFileTypes(store, executablePath);
}

void registerShellExtensions(QWidget* owner) {
    XdgAssociationStore store = userStore();
    // The path's own bytes, as the file system holds them: a path that is not UTF-8 is then
    // refused for what it is.
    registerShellExtensions(owner, store, [] { return runningExecutable().string(); });
}

void unregisterShellExtensions() {
    XdgAssociationStore store = userStore();
    unregisterFileTypes(store);
}

} // namespace vellumo
