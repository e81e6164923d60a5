#include "vellumo-cat/FileInfo.h"

#include "core/charsets/LineDecoder.h"
#include "core/document/DocumentFacts.h"
#include "core/fonts/LetterSpacing.h"
#include "core/fonts/SauceFontName.h"
#include "core/terminal/VisibleControls.h"

#include <cstdio>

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

} // namespace

std::string fileInfo(const std::filesystem::path& file) {
    // Read in pieces, never whole: memory stays the same for a file of any size.
    const DocumentFacts facts = readDocumentFacts(file);
    std::string info = "file: " + file.string() + "\n";
    std::string encoding(textEncodingName(facts.encoding));
    if (facts.encoding == TextEncoding::CodePage) {
        encoding = "not Unicode (shown in a code page)";
    } else if (facts.byteOrderMark) {
        encoding += " with a byte-order mark";
    }
    info += "encoding: " + encoding + "\n";
    info += "size: " + std::to_string(facts.fileSize) + " bytes\n";
    info += "text ends: " + textEndText(facts.textEnd) + "\n";
    if (!facts.sauce) {
        return info;
    }
    const SauceRecord& record = *facts.sauce;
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
    info += "sauce file size: " + std::to_string(record.fileSize) + "\n";
    info += "sauce data type: " + std::to_string(record.dataType) + "\n";
    info += "sauce file type: " + std::to_string(record.fileType) + "\n";
    info += "sauce info: " + std::to_string(record.info[0]) + " " + std::to_string(record.info[1]) +
            " " + std::to_string(record.info[2]) + " " + std::to_string(record.info[3]) + "\n";
    char flags[8];
    std::snprintf(flags, sizeof flags, "0x%02X", record.flags);
    info += std::string("sauce flags: ") + flags + "\n";
    field("font", record.fontName);
    // What draws the art: the face and code page the name picks, and what stands in for what.
    const SauceFontChoice font = chooseSauceFont(record.fontName, letterSpacingOf(record.flags));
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
    for (const std::string& comment : record.comments) {
        field("comment", comment);
    }
    return info;
}

} // namespace vellumo
