#pragma once

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vellumo::test {

inline std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A folder of files made by the test, removed with it.
class Folder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    std::filesystem::path fsPath(const QString& name) const { return toPath(path(name)); }

    QString write(const QString& name, std::string_view bytes) const {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
        return file.fileName();
    }

    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

// Handles modal windows while the code under test waits inside them: every modal window with
// the given object name that comes up is passed to `handle`, which closes it (a window it
// leaves open, as when a check in it fails, is cancelled).
class ModalWatcher {
public:
    ModalWatcher(QString objectName, std::function<void(QWidget*)> handle)
        : objectName_(std::move(objectName)), handle_(std::move(handle)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == objectName_ && modal != handling_) {
                ++count_;
                handling_ = modal;
                QPointer<QWidget> guard(modal);
                handle_(modal);
                handling_ = nullptr;
                // A handler that failed part-way must not leave the program waiting.
                if (auto* dialog = qobject_cast<QDialog*>(guard.data());
                    dialog && dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        timer_.start(20);
    }

    int count() const { return count_; }

private:
    QString objectName_;
    std::function<void(QWidget*)> handle_;
    QTimer timer_;
    QWidget* handling_ = nullptr;
    int count_ = 0;
};

} // namespace vellumo::test
