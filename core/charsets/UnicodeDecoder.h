#pragma once

#include "core/charsets/LineDecoder.h"
#include "core/document/TextEncoding.h"
#include "core/document/Utf16Transcoder.h"

#include <optional>
#include <string>

namespace vellumo {

// Decodes lines of Unicode text, UTF-8 or UTF-16 in either byte order, as the code page
// decoders decode theirs: offsets are bytes of the line, wide characters take two cells and
// marks none, a TAB reaches the next tab stop. Every maximal ill-formed subsequence gives one
// U+FFFD and never swallows the character after it; in UTF-16 so do a lone surrogate and an odd
// last byte. The line breaks of UTF-16 are 16-bit units, so its lines come from a document split
// by them (Document::splitLines); UTF-8 lines split as bytes.
class UnicodeDecoder final : public LineDecoder {
public:
    // `form` is TextEncoding::Utf8, Utf16Le or Utf16Be; CodePage is taken as UTF-8.
    explicit UnicodeDecoder(TextEncoding form);

    void decode(std::string_view bytes, DecodedLine& out) const override;
    LinePlace advance(std::string_view line, LinePlace from, LinePlace limit) const override;
    void decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                       DecodedLine& out) const override;
    void appendUtf16(std::string_view bytes, std::u16string& out) const override;
    void appendUtf8(std::string_view bytes, std::string& out) const override;
    void appendUtf8Part(std::string_view part, bool lineGoesOn, std::string& out) const override;

private:
    struct Character {
        char32_t codePoint;
        std::size_t bytes;
    };
    Character characterAt(std::string_view line, std::size_t at) const noexcept;
    // Appends UTF-8 text made well-formed; with `lineGoesOn`, a character cut at the end is
    // kept in carry_ for the next part.
    void appendWellFormedUtf8(std::string_view bytes, bool lineGoesOn, std::string& out) const;

    TextEncoding form_;
    // The start of a character the last part of a line cut (UTF-8), or the converter that keeps
    // it (UTF-16).
    mutable std::string carry_;
    mutable std::optional<Utf16Transcoder> transcoder_;
};

} // namespace vellumo
