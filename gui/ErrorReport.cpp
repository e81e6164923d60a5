#include "gui/ErrorReport.h"

#include "core/settings/SettingsPath.h"
#include "core/window/ErrorText.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace vellumo {

void reportError(QWidget* parent, std::string_view text) {
    const auto title = applicationTitle(QCoreApplication::applicationFilePath().toStdString());
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(withClosingFullStop(text)), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorReport"));
    box.exec();
}

} // namespace vellumo
