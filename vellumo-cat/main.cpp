#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/ArtScreen.h"
#include "core/charsets/LineDecoder.h"
#include "core/charsets/UnicodeDecoder.h"
#include "core/document/DocumentReader.h"
#include "core/options/CatOptions.h"
#include "core/options/CommandLine.h"
#include "core/terminal/CharsetControls.h"
#include "core/terminal/VisibleControls.h"
#include "vellumo-cat/AnsiLines.h"
#include "vellumo-cat/BufferedOutput.h"
#include "vellumo-cat/FileInfo.h"
#include "vellumo-cat/PictureExportEntry.h"
#include "vellumo-cat/TextReadingOption.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProgram = "vellumo-cat";

void writeAll(int fd, const std::string& text) {
    vellumo::BufferedOutput output(fd, 0);
    output.buffer() = text;
    output.flush();
}

void complain(const std::string& message) {
    writeAll(STDERR_FILENO, std::string(kProgram) + ": " + message + "\n");
}

// Prints one file by its lines, in the charset or, for Unicode, as the UTF-8 the reader makes
// of it; false when the output can take no more.
bool printFile(const std::string& file, vellumo::TextReading reading,
               const vellumo::LineDecoder& charset, bool charsetMayHoldControls,
               const vellumo::LineDecoder& unicode, vellumo::BufferedOutput& output) {
    const vellumo::LineDecoder* decoder = &charset;
    // Read in pieces, and lines in the parts the pieces cut them into: neither the file nor a
    // line of it is ever held whole, so memory stays the same for a line of 1 GB.
    return vellumo::readDocumentLineParts(
        file, reading, [&](bool isUnicode) { decoder = isUnicode ? &unicode : &charset; },
        [&](std::string_view part, bool lineEnds) {
            std::string& buffer = output.buffer();
            const std::size_t start = buffer.size();
            decoder->appendUtf8Part(part, !lineEnds, buffer);
            // The file's control characters are shown, never obeyed by the terminal; a tab
            // stays, as the terminal's tab stops are the ones the text is laid out on.
            if (decoder != &charset || charsetMayHoldControls) {
                vellumo::showControlsVisibly(buffer, start, vellumo::TabUse::Layout);
            }
            if (lineEnds) {
                buffer.push_back('\n');
            }
            return output.flushIfFull();
        });
}

// Prints the screen ANSI art draws, a row a line; false when the output can take no more.
bool printAnsiArt(const std::string& file, const vellumo::AnsiScreen& screen,
                  const vellumo::LineDecoder& charset, const vellumo::ScreenCharacters* shown,
                  bool color, vellumo::BufferedOutput& output) {
    for (std::size_t row = 0; row < screen.height(); ++row) {
        vellumo::appendAnsiLine(screen, row, charset, color, output.buffer(), shown);
        if (!output.flushIfFull()) {
            return false;
        }
    }
    if (screen.wasCut()) {
        // The rows come first, so that the message follows them in a terminal.
        if (!output.flush()) {
            return false;
        }
        complain(file + ": the art goes on below row " + std::to_string(screen.mostRows()) +
                 "; the rest is left out");
    }
    return true;
}

// Tells about each file in turn; 1 when one could not be read.
int showInfo(const vellumo::CatOptions& options) {
    int status = 0;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        try {
            writeAll(STDOUT_FILENO, (i > 0 ? "\n" : "") + vellumo::fileInfo(options.files[i]));
        } catch (const vellumo::OpenError& error) {
            complain(error.what());
            status = 1;
        }
    }
    return status;
}

// The entry point of a picture module installed at a fixed place beside this program (see
// PictureExportEntry.h); nullptr, having said why, when it cannot be loaded.
vellumo::PictureExportEntry loadPictureModule(const char* relativePath, const char* entryName) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        complain("cannot find the picture export: " + error.message());
        return nullptr;
    }
    const std::filesystem::path module = (self.parent_path() / relativePath).lexically_normal();
    const std::string cannotLoad = "cannot load the picture export \"" + module.string() + "\": ";
    // dlopen() would say "cannot open shared object file"; the plain reason reads better.
    if (::access(module.c_str(), R_OK) != 0) {
        complain(cannotLoad + std::strerror(errno));
        return nullptr;
    }
    void* loaded = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        loaded ? reinterpret_cast<vellumo::PictureExportEntry>(::dlsym(loaded, entryName))
               : nullptr;
    if (!entry) {
        const char* why = ::dlerror();
        complain(cannotLoad + (why ? why : "no entry point"));
    }
    return entry;
}

// Pictures are made by modules loaded only for --png: art whose glyph masks are at hand by the
// one without the GUI libraries, anything else by the one with them.
int runPictureExport(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_DFL);
    const vellumo::PictureExportEntry fromMasks =
        loadPictureModule(VELLUMO_CAT_MASK_PICTURE_EXPORT, vellumo::kMaskPictureExportEntry);
    if (!fromMasks) {
        return 1;
    }
    if (const int status = fromMasks(argc, argv); status != vellumo::kNotDrawnFromMasks) {
        return status;
    }
    const vellumo::PictureExportEntry entry =
        loadPictureModule(VELLUMO_CAT_PICTURE_EXPORT, vellumo::kPictureExportEntry);
    return entry ? entry(argc, argv) : 1;
}

int run(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const vellumo::CatOptions options = vellumo::parseCatOptions(arguments);
    switch (options.action) {
    case vellumo::CatOptions::Action::ShowHelp:
        writeAll(STDOUT_FILENO, vellumo::catHelpText(kProgram));
        return 0;
    case vellumo::CatOptions::Action::ShowVersion:
        writeAll(STDOUT_FILENO, vellumo::versionText(kProgram));
        return 0;
    case vellumo::CatOptions::Action::ListCharsets:
        writeAll(STDOUT_FILENO, vellumo::catCharsetList());
        return 0;
    case vellumo::CatOptions::Action::Error:
        complain(options.error + "\nTry '" + kProgram + " --help' for more information.");
        return 1;
    case vellumo::CatOptions::Action::ShowInfo:
        return showInfo(options);
    case vellumo::CatOptions::Action::Print:
        break;
    }
    if (!options.pngFile.empty()) {
        return runPictureExport(argc, argv);
    }

    const auto charset = vellumo::makeLineDecoder(options.charset);
    const bool charsetMayHoldControls = vellumo::textMayHoldControls(options.charset);
    // UTF-16 arrives converted, so Unicode always comes as UTF-8.
    const vellumo::UnicodeDecoder unicode(vellumo::TextEncoding::Utf8);
    const vellumo::TextReading reading = vellumo::textReadingOf(options.reading);
    vellumo::BufferedOutput output(STDOUT_FILENO);
    const bool color =
        options.color == vellumo::CatOptions::Color::Always ||
        (options.color == vellumo::CatOptions::Color::Auto && ::isatty(STDOUT_FILENO) == 1);
    int status = 0;
    for (const std::string& file : options.files) {
        try {
            // ANSI art is always read in the charset: its cells hold bytes, one each. With the
            // OEM charset, the art's own code page (as its SAUCE font names it) shows them.
            const std::optional<vellumo::ArtScreen> art =
                vellumo::readArtScreen(file, {}, options.overrides);
            std::optional<vellumo::ScreenCharacters> shown;
            if (art && options.charset == vellumo::kOemCharset) {
                shown = vellumo::ScreenCharacters::of(art->font.codePage);
            }
            const bool more =
                art ? printAnsiArt(file, art->cells, *charset, shown ? &*shown : nullptr, color,
                                   output)
                    : printFile(file, reading, *charset, charsetMayHoldControls, unicode, output);
            if (!more) {
                break;
            }
        } catch (const vellumo::OpenError& error) {
            // What came before goes out before the message.
            if (!output.flush()) {
                break;
            }
            complain(error.what());
            status = 1;
        }
    }
    if (output.flush()) {
        return status;
    }
    // A reader that went away (`| head`) wants no more; any other failure is news.
    if (output.error() != EPIPE) {
        complain(std::string("write error: ") + std::strerror(output.error()));
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // A closed pipe shows up as EPIPE from write() rather than as a killing signal.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        complain(error.what());
        return 1;
    }
}
