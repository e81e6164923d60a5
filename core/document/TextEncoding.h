#pragma once

#include "core/document/UnicodeEvidence.h"
#include "core/document/Utf16Evidence.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellumo {

// How a file's text is written: in a code page (shown in the charset the user picks) or in one
// of the forms of Unicode, which say themselves what each character is.
enum class TextEncoding : std::uint8_t { CodePage, Utf8, Utf16Le, Utf16Be };

// How a reader takes a file's text: as its encoding is detected, always as bytes for a code page,
// or always as Unicode (in the form a byte-order mark names, else UTF-8).
enum class TextReading : std::uint8_t { Detect, CodePage, Unicode };

// "UTF-8", "UTF-16LE", ... and "code page" for the rest.
std::string_view textEncodingName(TextEncoding encoding) noexcept;

inline bool isUtf16(TextEncoding encoding) noexcept {
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

// The byte-order mark of that encoding at the start of `text`, or 0 when there is none.
std::size_t byteOrderMarkLength(std::string_view text, TextEncoding encoding) noexcept;

// Tells a file's encoding from its text as it arrives in pieces (the bytes before any SAUCE
// trailer). Files are taken for code page text unless the evidence for Unicode is convincing,
// since DOS art is well-formed UTF-8 or begins with a UTF-16 mark often enough by chance:
// - UTF-8 when the text starts with EF BB BF;
// - UTF-16 little or big endian when it starts with FF FE or FE FF and what follows reads as
//   UTF-16 text (see Utf16Evidence);
// - UTF-8 when the text up to its first NUL is well-formed UTF-8 (shortest forms, no
//   surrogates, nothing above U+10FFFF) and its characters of more than one byte are those of
//   text rather than of DOS box and shade pairs (see UnicodeEvidence);
// - a code page otherwise. Plain ASCII reads the same either way and is left to the code page.
class TextEncodingDetector {
public:
    // Takes the next piece of the text. Returns false once more text can change nothing.
    bool feed(std::string_view piece);

    // The verdict. With `complete` false the text was cut short of its end by the reader, and a
    // character cut at the end counts as well-formed.
    TextEncoding result(bool complete = true) const;

private:
    // Checks a piece as UTF-8 up to a NUL; keeps a character that the piece's end cuts.
    void check(std::string_view bytes);
    // Hands the bytes after a UTF-16 mark to its judge.
    bool feedUtf16(std::string_view piece);

    std::string head_;    // the first three bytes, for the byte-order marks
    std::string pending_; // the start of a character that the last piece cut
    std::uint64_t fed_ = 0;
    bool markChecked_ = false;
    std::optional<Utf16Evidence> utf16_;
    UnicodeEvidence evidence_;
    bool wellFormed_ = true;
    bool ended_ = false; // a NUL ended the text
};

// The encoding of a whole text at once, as TextEncodingDetector tells it.
TextEncoding detectTextEncoding(std::string_view text);

} // namespace vellumo
