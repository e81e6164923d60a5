#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vellumo {

// A PNG file made from rows of pixels handed over as they are drawn. The rows are compressed on
// a thread of its own, so that drawing the next rows and compressing these share the time.
//
// The file's chunks are put together here rather than by libpng, which must have the palette
// before the first row: the palette of an art picture is complete only once its last row is
// drawn, and waiting for that would leave all of the compressing to the end.
class PngRowEncoder {
public:
    enum class Pixels {
        Indexed8, // one byte a pixel, an index into the palette given to finish()
        Rgb24,    // red, green, blue: three bytes a pixel
    };

    // A picture of width x height pixels (each from 1 to 2^31 - 1) in the given pixel layout.
    PngRowEncoder(std::uint32_t width, std::uint32_t height, Pixels pixels);
    ~PngRowEncoder();
    PngRowEncoder(const PngRowEncoder&) = delete;
    PngRowEncoder& operator=(const PngRowEncoder&) = delete;

    // Rows to fill, each a byte for the filter followed by the row's pixels. A buffer the
    // compressing thread is done with is handed out again, so that the memory is paid for once
    // rather than row after row.
    class Rows {
    public:
        std::uint8_t* pixels(std::size_t row) { return bytes_.data() + row * stride_ + 1; }
        std::size_t count() const { return bytes_.size() / stride_; }

    private:
        friend class PngRowEncoder;
        std::vector<std::uint8_t> bytes_;
        std::size_t stride_ = 1;
    };
    Rows takeRows(std::size_t count);
    // Hands the rows over for compressing, after the rows given before. Waits while the
    // compressing thread is more than a few handovers behind, so that memory stays bounded.
    void giveRows(Rows rows);

    // Waits for the compressing to end and returns the whole file; `palette` (0xRRGGBB values,
    // at most 256) is what Indexed8 pixels index and is ignored for Rgb24. All rows of the
    // picture must have been given. Empty when the compression failed (no memory).
    struct File {
        std::string head; // signature, header, palette
        std::string body; // the compressed rows, and the end
        bool empty() const { return head.empty(); }
    };
    File finish(std::span<const std::uint32_t> palette);

private:
    struct Compressor;
    void compress();
    void deflateInto(Compressor& compressor, std::string_view input, int flush);
    void flushChunk(Compressor& compressor);

    const std::uint32_t width_;
    const std::uint32_t height_;
    const Pixels pixels_;
    const std::size_t stride_; // bytes a row takes before compression: filter byte and pixels
    std::vector<std::uint8_t> previous_; // the pixels of the last row given

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::uint8_t>> queued_;
    std::vector<std::vector<std::uint8_t>> spare_;
    std::size_t given_ = 0;
    bool finishing_ = false;
    bool abandoned_ = false;

    // The compressing thread's until it ends.
    std::string body_;
    bool failed_ = false;

    std::thread thread_;
};

} // namespace vellumo
