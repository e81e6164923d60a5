// Writes the C++ source of the single-byte code page tables (see SingleByteTable.h) from the ICU
// this program is built with. Run by the build: SingleByteTableGenerator OUTPUT.cpp
#include "core/charsets/CellWidth.h"
#include "core/charsets/Charset.h"
#include "core/charsets/CodePage.h"
#include "core/charsets/IcuConverter.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unicode/uclean.h>
#include <unicode/utf16.h>
#include <unicode/uversion.h>

namespace {

using vellumo::IcuConverter;

constexpr char32_t kReplacement = 0xFFFD;

char32_t decodeOneByte(UConverter* converter, char byte) {
    UChar units[8];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units, 8, &byte, 1, &error);
    if (U_FAILURE(error) || length < 1) {
        return kReplacement;
    }
    int32_t offset = 0;
    UChar32 c = 0;
    U16_NEXT(units, offset, length, c);
    // A byte that stands for more than one code point, or for one outside the BMP, does not fit
    // the decoder's one-cell-per-byte model; no single-byte Windows code page has such a byte.
    if (offset != length || c > 0xFFFF || U16_IS_SURROGATE(c)) {
        return kReplacement;
    }
    return static_cast<char32_t>(c);
}

// Code page 437 as Windows maps it, where that differs from IBM's table of it, which ICU
// follows: IBM's swaps three control codes round, and reads 0xE6 as the Greek small letter mu
// where Windows reads the micro sign. Text copied from the view must be what Windows gives.
struct ByteMapping {
    unsigned char byte;
    char32_t codePoint;
};
constexpr ByteMapping kWindowsDosCodePage[] = {
    {0x1A, 0x001A},
    {0x1C, 0x001C},
    {0x7F, 0x007F},
    {0xE6, 0x00B5},
};

char32_t characterOf(int codePage, UConverter* converter, unsigned char byte) {
    if (codePage == vellumo::kDosCodePage) {
        for (const ByteMapping& mapping : kWindowsDosCodePage) {
            if (mapping.byte == byte) {
                return mapping.codePoint;
            }
        }
    }
    return decodeOneByte(converter, static_cast<char>(byte));
}

bool icuHasConverter(int codePage) {
    UErrorCode error = U_ZERO_ERROR;
    const IcuConverter converter(ucnv_open(vellumo::icuConverterName(codePage).c_str(), &error));
    return U_SUCCESS(error) && converter != nullptr;
}

std::set<int> singleByteCodePages() {
    std::set<int> codePages{vellumo::kDosCodePage};
    for (const vellumo::Charset& charset : vellumo::charsets()) {
        if (!vellumo::isDoubleByteCodePage(charset.codePage)) {
            codePages.insert(charset.codePage);
        }
    }
    // A screen code page that ICU lacks gets no table, and art that asks for it is drawn with
    // another; every charset's code page must be there, and its absence stops the build.
    for (const int codePage : vellumo::screenCodePages()) {
        if (icuHasConverter(codePage)) {
            codePages.insert(codePage);
        }
    }
    return codePages;
}

std::string tableName(int codePage) {
    return "kCodePage" + std::to_string(codePage);
}

void writeTable(std::ostream& out, int codePage) {
    const std::string icuName = vellumo::icuConverterName(codePage);
    const IcuConverter converter = vellumo::openIcuDecoder(icuName.c_str());
    out << "// " << icuName << "\n";
    out << "constexpr SingleByteTable " << tableName(codePage) << "{{\n";
    for (unsigned row = 0; row < 256; row += 8) {
        out << "   ";
        for (unsigned byte = row; byte < row + 8; ++byte) {
            const char32_t c =
                characterOf(codePage, converter.get(), static_cast<unsigned char>(byte));
            char entry[32];
            std::snprintf(entry, sizeof entry, " {0x%04X, %u},", static_cast<unsigned>(c),
                          static_cast<unsigned>(vellumo::cellWidth(c)));
            out << entry;
        }
        char comment[16];
        std::snprintf(comment, sizeof comment, " // %02X\n", row);
        out << comment;
    }
    out << "}};\n\n";
}

std::string tablesSource() {
    UVersionInfo version;
    u_getVersion(version);
    char versionText[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, versionText);

    const std::set<int> codePages = singleByteCodePages();
    std::ostringstream out;
    out << "// Written by SingleByteTableGenerator from ICU " << versionText
        << " when the program was built. Do not edit.\n"
        << "#include \"core/charsets/SingleByteTable.h\"\n\n"
        << "namespace vellumo {\n\nnamespace {\n\n";
    for (const int codePage : codePages) {
        writeTable(out, codePage);
    }
    out << "} // namespace\n\n"
        << "const SingleByteTable* findSingleByteTable(int codePage) noexcept {\n"
        << "    switch (codePage) {\n";
    for (const int codePage : codePages) {
        out << "    case " << codePage << ":\n        return &" << tableName(codePage) << ";\n";
    }
    out << "    default:\n        return nullptr;\n    }\n}\n\n} // namespace vellumo\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    try {
        const std::string source = tablesSource();
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << source;
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    // Hands ICU's caches back, so that a leak checker in a sanitizer build sees none.
    u_cleanup();
    return 0;
}
