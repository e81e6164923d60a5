#include "vellumo-cat/FileInfo.h"

#include "core/ansi/ArtScreen.h"
#include "core/ansi/VgaPalette.h"
#include "core/charsets/LineDecoder.h"
#include "core/document/DocumentFacts.h"
#include "core/document/ReadableFile.h"
#include "core/fonts/LetterSpacing.h"
#include "core/fonts/SauceFontName.h"
#include "core/formats/ArtFormat.h"
#include "core/terminal/VisibleControls.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace vellumo {

namespace {

std::string textEndText(const TextEnd& end) {
    const std::string offset = std::to_string(end.offset);
    switch (end.reason) {
    case TextEnd::Reason::Nul:
        return "at byte " + offset + ", a zero byte";
    case TextEnd::Reason::SauceTrailer:
        return "at byte " + offset + ", where a SAUCE trailer begins";
    case TextEnd::Reason::EndOfFile:
        break;
    }
    return "at byte " + offset + ", the end of the file";
}

std::string_view formatName(ArtFormat format) {
    switch (format) {
    case ArtFormat::Text:
        return "text";
    case ArtFormat::Ansi:
        return "ANSI art";
    case ArtFormat::XBin:
        return "XBin";
    case ArtFormat::BinaryText:
        return "BinaryText";
    case ArtFormat::ArtWorx:
        return "ArtWorx";
    case ArtFormat::IceDraw:
        return "iCE Draw";
    case ArtFormat::TundraDraw:
        return "TundraDraw";
    case ArtFormat::PCBoard:
        return "PCBoard";
    case ArtFormat::Avatar:
        return "Avatar";
    }
    return "text";
}

// The names SAUCE gives its data types, and the file types of the two that art uses most.
constexpr std::array<std::string_view, 9> kDataTypes = {
    "none",        "character", "bitmap",  "vector",     "audio",
    "binary text", "XBin",      "archive", "executable",
};
constexpr std::array<std::string_view, 9> kCharacterFileTypes = {
    "ASCII",  "ANSi", "ANSiMation", "RIP script", "PCBoard",
    "Avatar", "HTML", "source",     "TundraDraw",
};
constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kBinaryTextData = 5;
constexpr std::uint8_t kXBinData = 6;

// SAUCE's data and file types in words.
std::string sauceTypeText(const SauceRecord& record) {
    if (record.dataType >= kDataTypes.size()) {
        return "data type " + std::to_string(record.dataType) + ", unknown";
    }
    std::string text(kDataTypes[record.dataType]);
    if (record.dataType == kCharacterData && record.fileType < kCharacterFileTypes.size()) {
        text += ", " + std::string(kCharacterFileTypes[record.fileType]);
    } else if (record.dataType == kBinaryTextData) {
        text += ", " + std::to_string(std::size_t{record.fileType} * 2) + " columns";
    } else if (record.fileType != 0) {
        text += ", file type " + std::to_string(record.fileType);
    }
    return text;
}

// Whether the record's first two numbers are the art's columns and rows, as they are for text
// art (but RIP script, whose numbers are pixels) and XBin.
bool recordGivesCells(const SauceRecord& record) {
    return (record.dataType == kCharacterData && record.fileType != 3 &&
            record.fileType < kCharacterFileTypes.size()) ||
           record.dataType == kXBinData;
}

// Whether the record's flags mean anything: they are given for text art and BinaryText.
bool recordGivesFlags(const SauceRecord& record) {
    return (record.dataType == kCharacterData && record.fileType <= 2) ||
           record.dataType == kBinaryTextData;
}

std::string letterSpacingText(LetterSpacing spacing) {
    switch (spacing) {
    case LetterSpacing::EightPixels:
        return "8 pixels";
    case LetterSpacing::NinePixels:
        return "9 pixels";
    case LetterSpacing::Unstated:
        break;
    }
    return "not given";
}

std::string aspectText(std::uint8_t flags) {
    switch ((flags >> 3) & 0x3) {
    case 1:
        return "legacy: pixels taller than wide, as a 4:3 screen showed them";
    case 2:
        return "square pixels";
    default:
        return "not given";
    }
}

// The face, cell and code page that draw the art, and what stands in for what.
void appendScreenFont(std::string& info, const SauceFontChoice& font) {
    const bool graphicsMode = font.face == FontFace::IbmVga25G;
    // The graphics mode's font has no file of its own, and the Amiga face's file draws its
    // glyphs twice as tall as the Amiga's 8 x 8, as a PC screen shows Amiga art.
    const CellSize drawn = graphicsMode || isAmigaFace(font.face) ? CellSize{8, 16} : font.cell;
    info += "screen font: " + std::string(fontFaceName(font.face)) + ", " +
            std::to_string(drawn.width) + " x " + std::to_string(drawn.height) +
            " pixels, code page " +
            (font.codePageKnown ? font.namedCodePage : std::to_string(font.codePage)) + "\n";
    std::string standIn = font.standIn;
    if (graphicsMode) {
        standIn += std::string(standIn.empty() ? "" : "; ") +
                   "the VGA text font's 8 x 16 stands in for the graphics mode's 8 x 19";
    }
    if (isAmigaFace(font.face)) {
        standIn += std::string(standIn.empty() ? "" : "; ") +
                   "the Workbench face of fonts-amiga stands in for every Amiga face";
    }
    if (!standIn.empty()) {
        const std::size_t start = info.size();
        info += "screen font stand-in: " + standIn;
        showControlsVisibly(info, start, TabUse::Shown);
        info += "\n";
    }
}

bool beyondSixteen(AnsiColor color) {
    return !color.isPalette() || color.paletteIndex() >= 16;
}

// Whether any cell's colours are not of the sixteen: SGR 38/48 colours, TundraDraw's.
bool namesColorsBeyondSixteen(const AnsiScreen& cells) {
    for (AnsiScreen::LookId id = 0; id < cells.lookCount(); ++id) {
        const AnsiLook& look = cells.look(id);
        if (beyondSixteen(look.foreground) || beyondSixteen(look.background)) {
            return true;
        }
    }
    return false;
}

// What draws art: its size in cells, its font and its colours.
void appendArt(std::string& info, const ArtScreen& art) {
    info += "columns: " + std::to_string(art.cells.width()) + "\n";
    info += "rows: " + std::to_string(art.cells.height()) + "\n";
    if (!art.embeddedFont.empty()) {
        const std::size_t glyphs =
            art.embeddedFont.size() / static_cast<std::size_t>(art.font.cell.height);
        info += "font: the file's own, " + std::to_string(glyphs) + " glyphs of " +
                std::to_string(art.font.cell.width) + " x " + std::to_string(art.font.cell.height) +
                " pixels\n";
    } else {
        info += std::string("font: ") +
                (art.sauce && !art.sauce->fontName.empty() ? "named by the SAUCE record"
                                                           : "the VGA's, as no record names one") +
                "\n";
        appendScreenFont(info, art.font);
    }
    std::string palette =
        art.palette == kVgaColors ? "the VGA's sixteen colours" : "the file's own sixteen colours";
    if (namesColorsBeyondSixteen(art.cells)) {
        palette += ", and colours of the 256-colour palette or 24-bit in cells";
    }
    info += "palette: " + palette + "\n";
    info += std::string("iCE colours: ") +
            (art.iceColors ? "on (the blink bit gives a bright background)" : "off (blinking)") +
            "\n";
    if (art.legacyAspect) {
        info += "aspect: pixels taller than wide (--aspect stretches the picture)\n";
    }
}

} // namespace

std::string fileInfo(const std::filesystem::path& file) {
    // The format first, from the name, the first bytes and the record: only text is then read
    // through for its encoding and end, and art only as art.
    std::uint64_t fileSize = 0;
    std::optional<SauceRecord> sauce;
    std::string head(kArtFormatHeadBytes, '\0');
    {
        const ReadableFile input(file);
        fileSize = input.size();
        if (std::optional<SauceTrailer> trailer = readSauceTrailer(input)) {
            sauce = std::move(trailer->record);
        }
        head.resize(input.readAt(head.data(), head.size(), 0));
    }
    const ArtFormat format = artFormatOf(file.filename().string(), head, sauce ? &*sauce : nullptr);

    std::string info = "file: " + file.string() + "\n";
    info += "format: " + std::string(formatName(format)) + "\n";
    if (format == ArtFormat::Text) {
        // Read in pieces, never whole: memory stays the same for a file of any size.
        const DocumentFacts facts = readDocumentFacts(file);
        std::string encoding(textEncodingName(facts.encoding));
        if (facts.encoding == TextEncoding::CodePage) {
            encoding = "not Unicode (shown in a code page)";
        } else if (facts.byteOrderMark) {
            encoding += " with a byte-order mark";
        }
        info += "encoding: " + encoding + "\n";
        info += "size: " + std::to_string(facts.fileSize) + " bytes\n";
        info += "text ends: " + textEndText(facts.textEnd) + "\n";
    } else {
        info += "size: " + std::to_string(fileSize) + " bytes\n";
        if (const std::optional<ArtScreen> art = readArtScreen(file)) {
            appendArt(info, *art);
        }
    }
    if (!sauce) {
        return info;
    }
    const SauceRecord& record = *sauce;
    const auto dos = makeLineDecoder(kOemCharset);
    // The record's fields are the file's bytes: a NUL or ESC among them is shown, never obeyed.
    const auto field = [&](const char* name, std::string_view bytes) {
        info += std::string("sauce ") + name + ": ";
        const std::size_t value = info.size();
        dos->appendUtf8(bytes, info);
        showControlsVisibly(info, value, TabUse::Shown);
        info += "\n";
    };
    field("title", record.title);
    field("author", record.author);
    field("group", record.group);
    if (const auto date = record.isoDate()) {
        info += "sauce date: " + *date + "\n";
    } else {
        field("date", record.date);
    }
    info += "sauce file size: " + std::to_string(record.fileSize) + " bytes\n";
    info += "sauce type: " + sauceTypeText(record) + "\n";
    if (recordGivesCells(record)) {
        info += "sauce size: " +
                (record.info[0] != 0 ? std::to_string(record.info[0]) + " columns"
                                     : std::string("columns not given")) +
                ", " +
                (record.info[1] != 0 ? std::to_string(record.info[1]) + " rows"
                                     : std::string("rows not given")) +
                "\n";
    }
    if (recordGivesFlags(record)) {
        info +=
            std::string("sauce iCE colours: ") + ((record.flags & 0x01) != 0 ? "on" : "off") + "\n";
        info += "sauce letter spacing: " + letterSpacingText(letterSpacingOf(record.flags)) + "\n";
        info += "sauce aspect: " + aspectText(record.flags) + "\n";
    }
    field("font", record.fontName);
    if (format == ArtFormat::Text) {
        // What would draw the bytes as art: the face and code page the name picks.
        appendScreenFont(info, chooseSauceFont(record.fontName, letterSpacingOf(record.flags)));
    }
    for (const std::string& comment : record.comments) {
        field("comment", comment);
    }
    return info;
}

} // namespace vellumo
