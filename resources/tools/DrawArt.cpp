// Draws the program's icons and logo into the resources folder. Run by hand through
// resources/tools/draw-art.sh when the art changes; the build uses the committed files.
#include "AboutLogo.h"
#include "MenuIcons.h"
#include "ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace vellumo::art;

namespace {

bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool saveText(const QString& text, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Every picture magnified without smoothing, over light and dark grounds, to judge the pixels.
QImage previewSheet(const std::vector<QImage>& images, int zoom) {
    int width = 0;
    int height = 0;
    for (const QImage& image : images) {
        width += image.width() * zoom + 8;
        height = std::max(height, image.height() * zoom);
    }
    QImage sheet(width + 8, 2 * height + 24, QImage::Format_ARGB32);
    sheet.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&sheet);
    p.fillRect(0, height + 16, sheet.width(), height + 8, QColor(0x30, 0x30, 0x34));
    int x = 8;
    for (const QImage& image : images) {
        const QImage big = image.scaled(image.size() * zoom);
        p.drawImage(x, 8, big);
        p.drawImage(x, height + 20, big);
        x += big.width() + 8;
    }
    return sheet;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR [PREVIEW.png]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    std::vector<QImage> icons;
    for (int size : {16, 32, 48, 256}) {
        const QImage icon = programIcon(size);
        ok &= save(icon, QStringLiteral("%1/icons/vellumo-%2.png").arg(out).arg(size));
        icons.push_back(icon);
    }
    ok &= saveText(programIconDrawing().svg(256), out + QStringLiteral("/icons/vellumo.svg"));
    std::vector<QImage> menu;
    for (const auto& [name, image] : menuIcons()) {
        if (image.pixelColor(0, image.height() - 1).alpha() != 0) {
            std::fprintf(stderr, "%s: the bottom-left pixel must be transparent\n",
                         qPrintable(name));
            ok = false;
        }
        ok &= save(image, QStringLiteral("%1/icons/menu/%2").arg(out, name));
        menu.push_back(image);
    }
    const QImage logo = aboutLogo();
    ok &= save(logo, out + QStringLiteral("/logo/about.png"));
    if (argc > 2) {
        ok &=
            save(previewSheet({logo}, 3), QString::fromLocal8Bit(argv[2]).replace(
                                              QStringLiteral(".png"), QStringLiteral("-logo.png")));
        std::vector<QImage> small(icons.begin(), icons.begin() + 3);
        const QString preview = QString::fromLocal8Bit(argv[2]);
        ok &= save(previewSheet(small, 6), preview);
        ok &= save(previewSheet(menu, 8),
                   QString(preview).replace(QStringLiteral(".png"), QStringLiteral("-menu.png")));
        // The menu pictures at their real size, as a menu shows them.
        ok &= save(previewSheet(menu, 1),
                   QString(preview).replace(QStringLiteral(".png"), QStringLiteral("-menu1.png")));
    }
    return ok ? 0 : 1;
}
