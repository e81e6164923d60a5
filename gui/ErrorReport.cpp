#include "gui/ErrorReport.h"

#include "core/files/RunningExecutable.h"
#include "core/settings/SettingsPath.h"
#include "core/window/ErrorText.h"

#include <QFile>
#include <QMessageBox>

namespace vellumo {

void reportError(QWidget* parent, std::string_view text) {
    // The name as the file system spells it, shown as the user's locale reads file names.
    const QString title =
        QFile::decodeName(QByteArray::fromStdString(applicationTitle(runningExecutable())));
    QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(withClosingFullStop(text)),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorReport"));
    box.exec();
}

} // namespace vellumo
