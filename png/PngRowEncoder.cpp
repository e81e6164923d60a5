#include "png/PngRowEncoder.h"

#include <algorithm>
#include <array>
#include <new>
#include <zlib.h>

namespace vellumo {

namespace {

// zlib's level 2: most of what the default level saves on art, in a third of its time.
constexpr int kCompressionLevel = 2;
// Compressed bytes per IDAT chunk.
constexpr std::size_t kChunkBytes = 16 << 10;
// Handovers waiting for the compressing thread before giveRows() waits too.
constexpr std::size_t kMostQueued = 2;

void appendBigEndian(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// One chunk: its length, its type, the data and the CRC of type and data.
void appendChunk(std::string& out, std::string_view type, std::string_view data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out.append(type);
    out.append(data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    // (zlib takes a null pointer, as an empty view may have, to ask for the starting value.)
    if (!data.empty()) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size());
    }
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

void subtract(std::uint8_t* __restrict out, const std::uint8_t* __restrict above,
              std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>(out[i] - above[i]);
    }
}

// Turns rows of pixels into their differences from the rows above (PNG's "Up" filter), the
// first from `above`, which then holds the last row's pixels. Art repeats the rows above it
// (backgrounds, the rows of blocks and strokes), and zlib goes through the zeros that leaves
// faster than through the pixels, and packs them tighter.
void filterUp(std::vector<std::uint8_t>& rows, std::size_t stride,
              std::vector<std::uint8_t>& above) {
    const std::size_t count = rows.size() / stride;
    if (count == 0) {
        return;
    }
    const std::size_t pixelBytes = stride - 1;
    std::uint8_t* bytes = rows.data();
    std::vector<std::uint8_t> last(bytes + (count - 1) * stride + 1, bytes + count * stride);
    // From the bottom up, so that each row is taken from the one above before that one changes.
    for (std::size_t row = count; row-- > 0;) {
        std::uint8_t* out = bytes + row * stride;
        out[0] = 2;
        subtract(out + 1, row > 0 ? out + 1 - stride : above.data(), pixelBytes);
    }
    above = std::move(last);
}

} // namespace

struct PngRowEncoder::Compressor {
    z_stream stream{};
    bool ready = false;
    std::array<std::uint8_t, kChunkBytes> chunk{};

    Compressor() {
        ready =
            deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Compressor() {
        if (ready) {
            deflateEnd(&stream);
        }
    }
};

PngRowEncoder::PngRowEncoder(std::uint32_t width, std::uint32_t height, Pixels pixels)
    : width_(width), height_(height), pixels_(pixels),
      stride_(1 + std::size_t{width} * (pixels == Pixels::Rgb24 ? 3 : 1)),
      previous_(stride_ - 1, 0) {
    thread_ = std::thread(&PngRowEncoder::compress, this);
}

PngRowEncoder::~PngRowEncoder() {
    {
        const std::lock_guard lock(mutex_);
        // Rows not yet compressed are not wanted any more.
        queued_.clear();
        abandoned_ = true;
        finishing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

PngRowEncoder::Rows PngRowEncoder::takeRows(std::size_t count) {
    Rows rows;
    {
        const std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
            rows.bytes_ = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    rows.stride_ = stride_;
    rows.bytes_.resize(count * stride_);
    for (std::size_t row = 0; row < count; ++row) {
        rows.bytes_[row * stride_] = 0;
    }
    return rows;
}

void PngRowEncoder::giveRows(Rows rows) {
    const std::size_t count = rows.count();
    // Filtered here: drawing usually takes less time than compressing.
    filterUp(rows.bytes_, stride_, previous_);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queued_.size() < kMostQueued || failed_; });
    given_ += count;
    if (failed_) {
        return;
    }
    queued_.push_back(std::move(rows.bytes_));
    lock.unlock();
    changed_.notify_all();
}

void PngRowEncoder::compress() {
    try {
        Compressor compressor;
        if (!compressor.ready) {
            throw std::bad_alloc();
        }
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return !queued_.empty() || finishing_; });
            if (abandoned_) {
                break;
            }
            if (queued_.empty()) {
                lock.unlock();
                deflateInto(compressor, {}, Z_FINISH);
                lock.lock();
                break;
            }
            std::vector<std::uint8_t> rows = std::move(queued_.front());
            queued_.pop_front();
            lock.unlock();
            changed_.notify_all();
            deflateInto(compressor, {reinterpret_cast<const char*>(rows.data()), rows.size()},
                        Z_NO_FLUSH);
            lock.lock();
            spare_.push_back(std::move(rows));
        }
    } catch (const std::bad_alloc&) {
        // Nothing more is compressed; rows still handed over are let go at once.
        {
            const std::lock_guard lock(mutex_);
            failed_ = true;
            queued_.clear();
        }
        changed_.notify_all();
    }
}

void PngRowEncoder::deflateInto(Compressor& compressor, std::string_view input, int flush) {
    z_stream& stream = compressor.stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = 0;
    // avail_in is 32 bits wide: a big handover goes in by parts.
    std::size_t left = input.size();
    do {
        const auto part = static_cast<uInt>(std::min<std::size_t>(left, 1U << 30));
        stream.avail_in = part;
        left -= part;
        const int partFlush = left == 0 ? flush : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            if (stream.avail_out == 0) {
                flushChunk(compressor);
            }
            result = deflate(&stream, partFlush);
            // Only a stream zlib finds in a mess says so; nothing is written of it.
            if (result == Z_STREAM_ERROR) {
                throw std::bad_alloc();
            }
        } while (stream.avail_in > 0 || stream.avail_out == 0 ||
                 (partFlush == Z_FINISH && result != Z_STREAM_END));
    } while (left > 0);
    if (flush == Z_FINISH) {
        flushChunk(compressor);
    }
}

void PngRowEncoder::flushChunk(Compressor& compressor) {
    z_stream& stream = compressor.stream;
    if (stream.next_out != nullptr) {
        const std::size_t used = kChunkBytes - stream.avail_out;
        if (used > 0) {
            appendChunk(body_, "IDAT",
                        {reinterpret_cast<const char*>(compressor.chunk.data()), used});
        }
    }
    stream.next_out = compressor.chunk.data();
    stream.avail_out = static_cast<uInt>(kChunkBytes);
}

PngRowEncoder::File PngRowEncoder::finish(std::span<const std::uint32_t> palette) {
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    thread_.join();
    File file;
    const bool indexed = pixels_ == Pixels::Indexed8;
    if (failed_ || given_ != height_ || (indexed && (palette.empty() || palette.size() > 256))) {
        return file;
    }
    file.head = "\x89PNG\r\n\x1A\n";
    std::string header;
    appendBigEndian(header, width_);
    appendBigEndian(header, height_);
    // 8 bits a sample; no interlacing; the only compression and filter methods there are.
    header += {8, static_cast<char>(indexed ? 3 : 2), 0, 0, 0};
    appendChunk(file.head, "IHDR", header);
    if (indexed) {
        std::string colors;
        for (const std::uint32_t rgb : palette) {
            colors +=
                {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
        }
        appendChunk(file.head, "PLTE", colors);
    }
    file.body = std::move(body_);
    appendChunk(file.body, "IEND", {});
    return file;
}

} // namespace vellumo
