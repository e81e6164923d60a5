/*
 * Round-trips pictures through PngRowEncoder and checks the resulting bytes the way a PNG reader
 * would. encode hands the rows over in batches, filling each batch from takeRows and returning it
 * with giveRows, then calls finish with a palette. decode cuts head and body into chunks, checks
 * each CRC with zlib, inflates the joined IDAT data and undoes each row's filter. The
 * parameterized test compares header fields, chunk order, palette and rows with what was given,
 * over several sizes and batch lengths. Further tests cover missing rows, palette sizes and an
 * encoder that is dropped halfway.
 */
#include "png/PngRowEncoder.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace vellumo {
namespace {

// Reads four bytes starting at at as a big-endian number, the byte order PNG uses for lengths,
// header fields and CRCs. Each char goes through unsigned char first, so bytes of 0x80 and above
// are not sign-extended; the caller must keep at + 3 inside the string.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// One chunk as chunksOf cuts it: its four-letter type and its data, without the length or CRC
// fields.
struct Chunk {
    std::string type;
    std::string data;
};

// The file's chunks as a PNG reader sees them; a test failure for a bad signature, length or
// CRC.
std::vector<Chunk> chunksOf(const std::string& file) {
    std::vector<Chunk> chunks;
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    // Chunks start after the eight-byte signature, and each one takes 12 bytes besides its data:
    // four of length, four of type and four of CRC.
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian(file, at);
        EXPECT_LE(at + 12 + length, file.size());
        // A length running past the end has already failed the check above; stopping here keeps
        // substr from reading beyond the file.
        if (at + 12 + length > file.size()) {
            break;
        }
        Chunk chunk{file.substr(at + 4, 4), file.substr(at + 8, length)};
        // The CRC covers the type and the data but not the length, so the checked span starts four
        // bytes into the chunk.
        const std::string checked = file.substr(at + 4, 4 + length);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(checked.data()),
                                static_cast<uInt>(checked.size()));
        EXPECT_EQ(bigEndian(file, at + 8 + length), crc) << "CRC of " << chunk.type;
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    // Trailing bytes too few to make a 12-byte chunk end the loop early and show up here as a
    // mismatch.
    EXPECT_EQ(at, file.size()) << "bytes after the last chunk";
    return chunks;
}

// Inflates a zlib stream that should hold exactly expected bytes. The buffer has one spare byte,
// so a stream one byte too long comes back with size expected + 1 and fails the caller's size
// check; a stream longer than that makes uncompress return something other than Z_OK.
std::string inflated(const std::string& compressed, std::size_t expected) {
    std::string out(expected + 1, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                                  reinterpret_cast<const Bytef*>(compressed.data()),
                                  static_cast<uLong>(compressed.size()));
    EXPECT_EQ(result, Z_OK);
    out.resize(length);
    return out;
}

// What a PNG reader makes of the file: the header's fields, the palette and the rows' pixels,
// with each row's filter undone.
struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
    // Each entry is packed as 0xRRGGBB, which is the form the tests' palettes use.
    std::vector<std::uint32_t> palette;
    // Each row holds the pixel bytes alone, without the filter byte.
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<std::string> order; // chunk types in the file's order
};

Decoded decode(const PngRowEncoder::File& file) {
    Decoded png;
    std::string idat;
    // Head and body are read as one file, so a chunk may straddle the two parts.
    for (const Chunk& chunk : chunksOf(file.head + file.body)) {
        png.order.push_back(chunk.type);
        if (chunk.type == "IHDR") {
            png.width = bigEndian(chunk.data, 0);
            png.height = bigEndian(chunk.data, 4);
            png.bitDepth = chunk.data[8];
            png.colorType = chunk.data[9];
            // The three bytes after colour type (compression method, filter method and interlace)
            // must all be zero.
            EXPECT_EQ(chunk.data.substr(10), std::string(3, '\0')) << "methods and interlacing";
        } else if (chunk.type == "PLTE") {
            // The test i + 2 < size reads whole triples only, so a trailing partial entry is
            // dropped.
            for (std::size_t i = 0; i + 2 < chunk.data.size(); i += 3) {
                png.palette.push_back(
                    static_cast<std::uint32_t>(static_cast<unsigned char>(chunk.data[i]) << 16 |
                                               static_cast<unsigned char>(chunk.data[i + 1]) << 8 |
                                               static_cast<unsigned char>(chunk.data[i + 2])));
            }
        } else if (chunk.type == "IDAT") {
            // The zlib stream may be split over several IDAT chunks, so their data is joined
            // before inflating.
            idat += chunk.data;
        }
    }
    // Colour type 2 has three bytes per pixel; any other type is read as one index byte. The
    // stride adds the filter byte, so width 7 indexed gives 8 bytes a row and width 3 RGB gives
    // 10.
    const std::size_t pixelBytes = png.colorType == 2 ? 3 : 1;
    const std::size_t stride = 1 + png.width * pixelBytes;
    const std::string raw = inflated(idat, stride * png.height);
    EXPECT_EQ(raw.size(), stride * png.height);
    // Undoing filter 2 (Up) adds the byte above. Before the first row, the row above counts as all
    // zeros.
    std::vector<std::uint8_t> above(stride - 1, 0);
    // The size term stops at the last complete row, so a short stream fails the comparisons
    // instead of reading past raw.
    for (std::size_t row = 0; row < png.height && (row + 1) * stride <= raw.size(); ++row) {
        const int filter = raw[row * stride];
        std::vector<std::uint8_t> pixels(stride - 1);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(raw[row * stride + 1 + i]);
            // This reader accepts only filter types 0 (None) and 2 (Up); any other type fails
            // here.
            EXPECT_TRUE(filter == 0 || filter == 2) << "filter " << filter;
            // The sum wraps modulo 256: byte 250 under an above-byte of 10 gives 4.
            pixels[i] = static_cast<std::uint8_t>(filter == 2 ? byte + above[i] : byte);
        }
        above = pixels;
        png.rows.push_back(std::move(pixels));
    }
    return png;
}

// Pixels that repeat, as art does, changing along the row and down the picture.
std::vector<std::vector<std::uint8_t>> pattern(std::uint32_t width, std::uint32_t height,
                                               std::size_t pixelBytes, unsigned colors) {
    // Values are counted in bytes, so RGB rows are three times as long. Outside the noise rows,
    // rows y and y + 1 with the same y / 3 are equal. With colors 5, row 3 at byte 12 gives (1 * 7
    // + 12 / 5) % 5 = 4.
    std::vector<std::vector<std::uint8_t>> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        rows[y].resize(width * pixelBytes);
        for (std::size_t i = 0; i < rows[y].size(); ++i) {
            // Every third row is noise, which does not compress.
            const std::size_t noise = (i * 2654435761U + y * 40503U) >> 7;
            rows[y][i] =
                static_cast<std::uint8_t>((y % 3 == 2 ? noise : (y / 3) * 7 + i / 5) % colors);
        }
    }
    return rows;
}

// Batches hold at most rowsPerHandover rows and the last takes the rest, so 40 rows at 15 go over
// as 15, 15 and 10. Each batch is filled through pixels(r) and given back before the next is
// taken, and finish receives the palette only after every batch.
PngRowEncoder::File encode(PngRowEncoder& encoder,
                           const std::vector<std::vector<std::uint8_t>>& rows,
                           std::size_t rowsPerHandover, const std::vector<std::uint32_t>& palette) {
    for (std::size_t top = 0; top < rows.size(); top += rowsPerHandover) {
        const std::size_t count = std::min(rowsPerHandover, rows.size() - top);
        PngRowEncoder::Rows handover = encoder.takeRows(count);
        EXPECT_EQ(handover.count(), count);
        for (std::size_t r = 0; r < count; ++r) {
            std::copy(rows[top + r].begin(), rows[top + r].end(), handover.pixels(r));
        }
        encoder.giveRows(std::move(handover));
    }
    return encoder.finish(palette);
}

// One picture size, pixel format and batch length for the parameterized test; idatChunks is a
// lower bound on the IDAT count.
struct PictureCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    PngRowEncoder::Pixels pixels;
    std::size_t rowsPerHandover;
    std::size_t idatChunks = 1; // at least
};

class PngRowEncoderPictures : public ::testing::TestWithParam<PictureCase> {};

// Whatever the size and however the rows are handed over, a reader gets back exactly the rows
// given, with the palette given.
TEST_P(PngRowEncoderPictures, ReaderGetsTheRowsBack) {
    const PictureCase& c = GetParam();
    const bool rgb = c.pixels == PngRowEncoder::Pixels::Rgb24;
    // Indexed pictures use 5 values, so every index has an entry in the five-colour palette below;
    // RGB pictures use all 256 byte values.
    const auto rows = pattern(c.width, c.height, rgb ? 3 : 1, rgb ? 256 : 5);
    const std::vector<std::uint32_t> palette = {0x000080, 0x00FFFF, 0x102030, 0xFFFFFF, 0x7F7F7F};
    PngRowEncoder encoder(c.width, c.height, c.pixels);
    const PngRowEncoder::File file = encode(encoder, rows, c.rowsPerHandover, palette);
    // Without a file, decode would only pile up further failures.
    ASSERT_FALSE(file.empty());

    const Decoded png = decode(file);
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, rgb ? 2 : 3);
    if (rgb) {
        // An RGB file carries no PLTE chunk.
        EXPECT_EQ(png.order.front(), "IHDR");
        EXPECT_TRUE(png.palette.empty());
    } else {
        // The size check guards order[1] and makes sure there is room for IHDR, PLTE and at least
        // one more chunk.
        ASSERT_GE(png.order.size(), 3U);
        EXPECT_EQ(png.order[1], "PLTE") << "the palette comes before the pixels";
        EXPECT_EQ(png.palette, palette);
    }
    EXPECT_EQ(png.order.back(), "IEND");
    EXPECT_GE(std::count(png.order.begin(), png.order.end(), "IDAT"), c.idatChunks);
    EXPECT_EQ(png.rows, rows);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PngRowEncoderPictures,
    ::testing::Values(PictureCase{"OnePixel", 1, 1, PngRowEncoder::Pixels::Indexed8, 1},
                      PictureCase{"RowByRow", 7, 5, PngRowEncoder::Pixels::Indexed8, 1},
                      PictureCase{"UnevenHandovers", 633, 40, PngRowEncoder::Pixels::Indexed8, 15},
                      PictureCase{"AllAtOnce", 80, 50, PngRowEncoder::Pixels::Indexed8, 50},
                      // More compressed bytes than one IDAT chunk takes.
                      PictureCase{"ManyChunks", 2000, 300, PngRowEncoder::Pixels::Rgb24, 16, 2},
                      PictureCase{"RgbRowByRow", 3, 4, PngRowEncoder::Pixels::Rgb24, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// A file that would not be a whole picture is not made.
TEST(PngRowEncoder, MissingRowsMakeNoFile) {
    // The encoder is told 3 rows but receives only 2 before finish.
    PngRowEncoder encoder(4, 3, PngRowEncoder::Pixels::Indexed8);
    const auto rows = pattern(4, 2, 1, 2);
    EXPECT_TRUE(encode(encoder, rows, 1, {0x000000, 0xFFFFFF}).empty());
}

TEST(PngRowEncoder, IndexedPicturesNeedAPaletteThatFits) {
    // A single colour makes every index 0, so any palette with at least one entry covers the
    // pixels. Only the palette's size decides the three cases: 0 and 257 entries are refused,
    // while 256 is accepted.
    const auto rows = pattern(2, 2, 1, 1);
    {
        PngRowEncoder encoder(2, 2, PngRowEncoder::Pixels::Indexed8);
        EXPECT_TRUE(encode(encoder, rows, 2, {}).empty());
    }
    {
        PngRowEncoder encoder(2, 2, PngRowEncoder::Pixels::Indexed8);
        EXPECT_TRUE(encode(encoder, rows, 2, std::vector<std::uint32_t>(257, 0)).empty());
    }
    {
        PngRowEncoder encoder(2, 2, PngRowEncoder::Pixels::Indexed8);
        const PngRowEncoder::File file =
            encode(encoder, rows, 2, std::vector<std::uint32_t>(256, 0));
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(decode(file).palette.size(), 256U);
    }
}

// An encoder given up on halfway (the picture turned out to need more colors) stops at once,
// whatever it still had to compress.
TEST(PngRowEncoder, GivingUpHalfwayEndsCleanly) {
    // Only 64 of the 1000 declared rows are given, in batches of 8. The encoder is then destroyed
    // at the end of the scope without finish, and the test passes when that returns.
    const auto rows = pattern(1000, 64, 3, 256);
    PngRowEncoder encoder(1000, 1000, PngRowEncoder::Pixels::Rgb24);
    for (std::size_t top = 0; top < rows.size(); top += 8) {
        PngRowEncoder::Rows handover = encoder.takeRows(8);
        for (std::size_t r = 0; r < 8; ++r) {
            std::copy(rows[top + r].begin(), rows[top + r].end(), handover.pixels(r));
        }
        encoder.giveRows(std::move(handover));
    }
}

} // namespace
} // namespace vellumo
