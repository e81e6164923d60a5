// Measures how often detection takes a file for what it is not, over files made here:
//
// - false positives: code page 437 art taken for Unicode. Lines of box, shade and block art
//   drawn at random (almost never well-formed UTF-8); art made only of the byte pairs that are
//   one UTF-8 character (a box or block piece before a shade, box piece or accented letter),
//   between blanks, bars and words; art with the three-byte sequences (α ß Γ π Σ σ µ τ Φ Θ Ω δ
//   ∞ φ ε ∩ before two such bytes); every such pair alone, twice and on two lines; and art
//   that begins with FF FE or FE FF.
// - false negatives: Unicode text taken for a code page. Notes in two dozen languages and
//   scripts, and box drawing, one line and many, in UTF-8 with and without its mark and in
//   UTF-16 little and big endian with theirs; and the first word of each beyond ASCII alone.
//
// Each figure is given beside that of the rule before: a byte-order mark, or well-formed UTF-8
// with any character of more than one byte.
//
//   vellumo-bench-detection          prints both figures, a line for each kind of file
#include "core/document/TextEncoding.h"

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <unicode/utf8.h>
#include <vector>

namespace {

using vellumo::TextEncoding;

// The rule before: any mark, or well-formed UTF-8 up to a NUL with a multi-byte character.
TextEncoding earlierRule(std::string_view text) {
    if (text.starts_with("\xFF\xFE")) {
        return TextEncoding::Utf16Le;
    }
    if (text.starts_with("\xFE\xFF")) {
        return TextEncoding::Utf16Be;
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        return TextEncoding::Utf8;
    }
    bool multiByte = false;
    const auto size = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < size;) {
        if (text[static_cast<std::size_t>(i)] == '\0') {
            break;
        }
        UChar32 c = 0;
        U8_NEXT(text.data(), i, size, c);
        if (c < 0) {
            return TextEncoding::CodePage;
        }
        multiByte = multiByte || c >= 0x80;
    }
    return multiByte ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

struct Tally {
    const char* kind;
    std::size_t files = 0;
    std::size_t wrong = 0;
    std::size_t wrongBefore = 0;
};

void print(const Tally& tally) {
    const auto percent = [&](std::size_t count) {
        return tally.files == 0 ? 0.0 : 100.0 * static_cast<double>(count) / tally.files;
    };
    std::printf("  %-52s %6zu files  %5zu wrong (%6.2f%%)  before: %5zu (%6.2f%%)\n", tally.kind,
                tally.files, tally.wrong, percent(tally.wrong), tally.wrongBefore,
                percent(tally.wrongBefore));
}

// --- Code page 437 art --------------------------------------------------------------------

class ArtMaker {
public:
    explicit ArtMaker(unsigned seed) : random_(seed) {}

    // Lines of box drawing, shades and blocks with blanks and a few words, as art packs hold.
    std::string randomArt() {
        static const std::string kArt = "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\xB3\xB4\xBA\xBB\xBC"
                                        "\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC8\xC9\xCA\xCB\xCC\xCD"
                                        "\xCE\xD9\xDA\xFE\xF9\xFA";
        std::string text;
        const int lines = pick(1, 40);
        for (int line = 0; line < lines; ++line) {
            const int width = pick(1, 79);
            for (int column = 0; column < width; ++column) {
                const int what = pick(0, 9);
                if (what < 6) {
                    text.push_back(kArt[static_cast<std::size_t>(pick(0, kArt.size() - 1))]);
                } else if (what < 9) {
                    text.push_back(' ');
                } else {
                    text += word();
                }
            }
            text += "\r\n";
        }
        return text;
    }

    // Art whose every high byte is part of a well-formed UTF-8 character: box and block pieces
    // (C2..DF) each before a shade, box piece or accented letter (80..BF), between blanks, bars,
    // dots and words; with `threeBytes`, also α..∩ (E0..EF) before two of those.
    std::string wellFormedArt(bool threeBytes) {
        std::string text;
        const int lines = pick(1, 25);
        for (int line = 0; line < lines; ++line) {
            const int pieces = pick(1, 20);
            for (int piece = 0; piece < pieces; ++piece) {
                switch (pick(0, threeBytes ? 6 : 5)) {
                case 0:
                case 1:
                    text += pair();
                    break;
                case 2:
                    text += pair() + pair();
                    break;
                case 3:
                    text += std::string(static_cast<std::size_t>(pick(1, 6)), ' ');
                    break;
                case 4:
                    text += "|.:-_/"[pick(0, 5)];
                    break;
                case 5:
                    text += word();
                    break;
                default:
                    text += triple();
                    break;
                }
            }
            text += "\r\n";
        }
        return text;
    }

    std::string pair() {
        return {static_cast<char>(pick(0xC2, 0xDF)), static_cast<char>(pick(0x80, 0xBF))};
    }

private:
    // Three bytes that make a well-formed character: E0 and ED limit their second byte.
    std::string triple() {
        const int lead = pick(0xE0, 0xEF);
        const int low = lead == 0xE0 ? 0xA0 : 0x80;
        const int high = lead == 0xED ? 0x9F : 0xBF;
        return {static_cast<char>(lead), static_cast<char>(pick(low, high)),
                static_cast<char>(pick(0x80, 0xBF))};
    }

    std::string word() {
        static const char* const kWords[] = {"release", "GROUP",  "date", "crack", "supplied",
                                             "by",      "greets", "to",   "NFO",   "1996"};
        return kWords[pick(0, 9)];
    }

    int pick(std::size_t low, std::size_t high) {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(low, high)(random_));
    }

    std::mt19937 random_;
};

// --- Unicode text ---------------------------------------------------------------------------

// Notes as people write them, one or two sentences in each language, in UTF-8.
const std::vector<std::string>& notes() {
    static const std::vector<std::string> kNotes = {
        "Thanks to everyone who tested the release — it’s finally out.",
        "Vielen Dank für die Grüße aus Köln, schön war's.",
        "Merci à tous, l'équipe a travaillé très dur cet été.",
        "El año próximo habrá más canciones y música nueva.",
        "Obrigado pela atenção, até a próxima versão.",
        "Dziękujemy za pomoc, żółta łódź płynie dalej.",
        "Děkujeme, příště vyjde nová verze.",
        "İstanbul'da güzel bir gün, teşekkürler.",
        "Mulțumim pentru ajutor, și pe curând.",
        "Cảm ơn các bạn rất nhiều.",
        "Spasibo: Спасибо всем, до встречи.",
        "Дякую за допомогу, приємно.",
        "Ευχαριστούμε πολύ.",
        "תודה רבה לכולם.",
        "شكرا للجميع.",
        "متشکریم از شما.",
        "Շնորհակալություն բոլորին։",
        "გმადლობთ ყველას.",
        "धन्यवाद सबको।",
        "ขอบคุณครับ",
        "ありがとうございます。",
        "谢谢大家，下次见。",
        "감사합니다, 또 만나요.",
        "╔══╗\r\n║█░║\r\n╚══╝",
        "Release ── by the group ★ 😀",
    };
    return kNotes;
}

const std::string& highBytes() {
    static const std::string kHigh = [] {
        std::string bytes;
        for (int b = 0x80; b <= 0xFF; ++b) {
            bytes.push_back(static_cast<char>(b));
        }
        return bytes;
    }();
    return kHigh;
}

std::string utf16(std::string_view utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto put = [&](UChar unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    const auto size = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < size;) {
        UChar32 c = 0;
        U8_NEXT(utf8.data(), i, size, c);
        if (c < 0) {
            c = 0xFFFD;
        }
        if (U_IS_BMP(c)) {
            put(static_cast<UChar>(c));
        } else {
            put(U16_LEAD(c));
            put(U16_TRAIL(c));
        }
    }
    return out;
}

} // namespace

int main() {
    std::vector<Tally> art;
    const auto countArt = [&](Tally& tally, const std::string& text) {
        ++tally.files;
        tally.wrong += vellumo::detectTextEncoding(text) != TextEncoding::CodePage;
        tally.wrongBefore += earlierRule(text) != TextEncoding::CodePage;
    };
    ArtMaker maker(437);
    Tally random{"random box, shade and block art"};
    Tally pairs{"art of pairs that are UTF-8, blanks, bars, words"};
    Tally triples{"the same with three-byte sequences (Greek, math)"};
    Tally everyPair{"every such pair alone, twice, on two lines"};
    Tally marked{"art after FF FE or FE FF"};
    for (int i = 0; i < 5000; ++i) {
        countArt(random, maker.randomArt());
        countArt(pairs, maker.wellFormedArt(false));
        countArt(triples, maker.wellFormedArt(true));
    }
    for (int lead = 0xC2; lead <= 0xDF; ++lead) {
        for (int trail = 0x80; trail <= 0xBF; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            for (const std::string& text :
                 {" " + pair + " ", "|" + pair + pair + "|\r\n", pair + "\r\n" + pair}) {
                countArt(everyPair, text);
            }
        }
    }
    for (int i = 0; i < 2500; ++i) {
        for (const char* mark : {"\xFF\xFE", "\xFE\xFF"}) {
            countArt(marked, mark + (i % 2 == 0 ? maker.randomArt() : maker.wellFormedArt(true)));
        }
    }

    Tally shortNotes{"notes, one sentence"};
    Tally longNotes{"notes, sixty lines"};
    const auto countNote = [&](Tally& tally, const std::string& utf8) {
        const std::vector<std::pair<std::string, TextEncoding>> forms = {
            {utf8, TextEncoding::Utf8},
            {"\xEF\xBB\xBF" + utf8, TextEncoding::Utf8},
            {utf16(utf8, false), TextEncoding::Utf16Le},
            {utf16(utf8, true), TextEncoding::Utf16Be},
        };
        for (const auto& [text, form] : forms) {
            ++tally.files;
            tally.wrong += vellumo::detectTextEncoding(text) != form;
            tally.wrongBefore += earlierRule(text) != form;
        }
    };
    Tally words{"notes, their first word beyond ASCII"};
    for (const std::string& note : notes()) {
        countNote(shortNotes, note);
        // The first word with a byte above ASCII, up to a blank or a break.
        const std::size_t high = note.find_first_of(highBytes());
        const std::size_t start = note.find_last_of(" \n", high) + 1;
        countNote(words, note.substr(start, note.find_first_of(" \r\n", high) - start));
        std::string text;
        for (int line = 0; line < 60; ++line) {
            text += note + "\r\n";
        }
        countNote(longNotes, text);
    }

    const auto total = [](const std::vector<const Tally*>& tallies) {
        Tally sum{"all"};
        for (const Tally* tally : tallies) {
            sum.files += tally->files;
            sum.wrong += tally->wrong;
            sum.wrongBefore += tally->wrongBefore;
        }
        return sum;
    };
    std::printf("False positives: code page 437 art taken for Unicode\n");
    for (const Tally* tally : {&random, &pairs, &triples, &everyPair, &marked}) {
        print(*tally);
    }
    print(total({&random, &pairs, &triples, &everyPair, &marked}));
    std::printf("False negatives: Unicode text taken for a code page (%zu notes, 4 forms each)\n",
                notes().size());
    for (const Tally* tally : {&words, &shortNotes, &longNotes}) {
        print(*tally);
    }
    print(total({&words, &shortNotes, &longNotes}));
    return 0;
}
