#pragma once

#include "app/cat/ReplacingFile.h"

#include <QImage>
#include <filesystem>
#include <string>

namespace vellumo {

// A PNG file that is either written whole or not at all (see ReplacingFile).
class PngOutput {
public:
    explicit PngOutput(std::filesystem::path path);

    // Makes the new file, so that a folder that takes no files is known before any drawing.
    // False, with error() telling why, when it cannot be made.
    bool open();
    // Writes the picture and gives it the file's name. False, with error(), when it fails;
    // the file is then as it was before.
    bool commit(const QImage& image);

    const std::string& error() const { return error_; }
    // Whether the picture would replace `other` itself (see ReplacingFile::replaces).
    bool replaces(const std::filesystem::path& other) const { return file_.replaces(other); }

private:
    ReplacingFile file_;
    std::string error_;
};

} // namespace vellumo
