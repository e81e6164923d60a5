#pragma once

#include "gui/TextView.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vellumo::test {

// Whether any pixel of a cell of a grabbed picture has the color: a glyph drawn in it.
inline bool cellHasPixel(const QImage& image, const QRect& cell, QRgb color) {
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (image.pixel(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

// One cell's pixels in a grab of the view (whose device pixels are its logical ones).
inline QRect cellPixels(const TextView& view, int row, int column) {
    const QSizeF cell = view.cellSize();
    const QPoint origin = view.contentsRect().topLeft();
    return QRectF(origin.x() + column * cell.width(), origin.y() + row * cell.height(),
                  cell.width(), cell.height())
        .toAlignedRect();
}

// The view's pixels without the caret.
inline QImage grabbed(TextView& view) {
    view.clearFocus();
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline QString toQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// The test's TempFolder, its files named by QString as the window takes them.
class QtTempFolder {
public:
    // The file's path in the folder; the folder's own for an empty name.
    QString path(const QString& name) const { return toQString(fsPath(name)); }
    std::filesystem::path fsPath(const QString& name) const {
        return name.isEmpty() ? folder_.path() : folder_ / toPath(name);
    }

    QString write(const QString& name, std::string_view bytes) const {
        return toQString(folder_.write(toPath(name), bytes));
    }

    // The file's bytes; empty when there is no such file.
    QByteArray read(const QString& name) const {
        return QByteArray::fromStdString(readFile(fsPath(name)));
    }

private:
    TempFolder folder_;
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
