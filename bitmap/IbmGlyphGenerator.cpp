// Writes the files of IBM's screen glyphs by character (see IbmGlyphs.h) from IBM's code-page
// fonts, as console-data installs them. Run by the build:
//   vellumo_ibm_glyph_generator OUTPUT_FOLDER CODE_PAGE=FONT_FILE...
// Each font is the code page's screen, one glyph for each byte: the glyph shows what the code
// page's screen shows for that byte (ScreenCharacters). The fonts are given first to last in the
// order they are trusted, and for each character the first font that holds it gives its glyph.
// One file is written for each cell height among them, ibm-8x<height>.glyphs.
#include "bitmap/IbmGlyphs.h"
#include "bitmap/PsfFont.h"
#include "core/fonts/ScreenCharacters.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace {

using vellumo::IbmGlyphs;
using vellumo::PsfFont;
using vellumo::ScreenCharacters;
using vellumo::showsNothing;

bool isBlank(std::span<const std::uint8_t> rows) {
    return std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; });
}

// Where a font says what its glyphs show, it must say the same as its code page: a place it
// gives to another character (or to none) is not taken. The pictures of the control bytes are
// the screen's, whatever a table calls them.
bool tableAgrees(const PsfFont& font, unsigned byte, char32_t character) {
    if (!font.hasUnicodeTable() || byte < 0x20 || byte == 0x7F) {
        return true;
    }
    const std::span<const char32_t> listed = font.charactersOf(byte);
    return std::find(listed.begin(), listed.end(), character) != listed.end();
}

void gather(IbmGlyphs& glyphs, const PsfFont& font, const ScreenCharacters& screen) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char32_t character = screen[static_cast<unsigned char>(byte)];
        const std::span<const std::uint8_t> rows = font.glyph(byte);
        // A glyph left blank for a visible character is a place the font has nothing for (as
        // code page 857's unassigned bytes); the no-break space is blank by right.
        if (showsNothing(character) || !tableAgrees(font, byte, character) ||
            (isBlank(rows) && character != U'\u00A0')) {
            continue;
        }
        glyphs.add(character, rows);
    }
}

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write \"" + file.string() + "\"");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: vellumo_ibm_glyph_generator OUTPUT_FOLDER CODE_PAGE=FONT_FILE...\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::map<int, IbmGlyphs> byHeight;
        for (int i = 2; i < argc; ++i) {
            const std::string argument = argv[i];
            const std::size_t equals = argument.find('=');
            int codePage = 0;
            const auto [end, error] = std::from_chars(
                argument.data(), argument.data() + std::min(equals, argument.size()), codePage);
            if (equals == std::string::npos || error != std::errc() ||
                end != argument.data() + equals) {
                throw std::runtime_error("not CODE_PAGE=FONT_FILE: " + argument);
            }
            const std::optional<ScreenCharacters> screen = ScreenCharacters::of(codePage);
            if (!screen) {
                throw std::runtime_error("no screen of code page " + std::to_string(codePage));
            }
            const PsfFont font = PsfFont::read(argument.substr(equals + 1));
            if (font.width() != 8 || font.glyphCount() < 256) {
                throw std::runtime_error("\"" + argument.substr(equals + 1) +
                                         "\" is not a font of 256 glyphs eight pixels wide");
            }
            gather(byHeight.try_emplace(font.height(), font.height()).first->second, font, *screen);
        }
        std::filesystem::create_directories(folder);
        for (const auto& [height, glyphs] : byHeight) {
            write(folder / ("ibm-8x" + std::to_string(height) + ".glyphs"), glyphs.fileBytes());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vellumo_ibm_glyph_generator: %s\n", error.what());
        return 1;
    }
}
