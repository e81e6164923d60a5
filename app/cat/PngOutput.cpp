#include "app/cat/PngOutput.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

namespace vellumo {

namespace {

// zlib's level 2: most of what the default level saves on art, in a third of its time.
constexpr int kPngQuality = 70;

} // namespace

PngOutput::PngOutput(std::filesystem::path path) : file_(std::move(path)) {}

bool PngOutput::open() {
    if (!file_.open()) {
        error_ = file_.error();
        return false;
    }
    return true;
}

bool PngOutput::commit(const QImage& image) {
    // Made in memory first: the file is written in one go, and a picture that cannot be
    // encoded leaves nothing to clean up on the disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(image)) {
        error_ = writer.errorString().toStdString();
        file_.discard();
        return false;
    }
    if (!file_.commit(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        error_ = file_.error();
        return false;
    }
    return true;
}

} // namespace vellumo
