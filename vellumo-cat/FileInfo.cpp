#include "vellumo-cat/FileInfo.h"

#include "core/charsets/LineDecoder.h"
#include "core/document/DocumentFacts.h"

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
    const auto field = [&](const char* name, std::string_view bytes) {
        info += std::string("sauce ") + name + ": ";
        dos->appendUtf8(bytes, info);
        info += "\n";
    };
    field("title", record.title);
    field("author", record.author);
    field("group", record.group);
    info += "sauce date: " + record.isoDate().value_or(record.date) + "\n";
    info += "sauce file size: " + std::to_string(record.fileSize) + "\n";
    info += "sauce data type: " + std::to_string(record.dataType) + "\n";
    info += "sauce file type: " + std::to_string(record.fileType) + "\n";
    info += "sauce info: " + std::to_string(record.info[0]) + " " + std::to_string(record.info[1]) +
            " " + std::to_string(record.info[2]) + " " + std::to_string(record.info[3]) + "\n";
    char flags[8];
    std::snprintf(flags, sizeof flags, "0x%02X", record.flags);
    info += std::string("sauce flags: ") + flags + "\n";
    field("font", record.fontName);
    for (const std::string& comment : record.comments) {
        field("comment", comment);
    }
    return info;
}

} // namespace vellumo
