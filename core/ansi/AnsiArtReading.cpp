#include "core/ansi/AnsiArtReading.h"

#include "core/ansi/AnsiFileKind.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace vellumo {

namespace {

// SAUCE flag bit 0: blink means a bright background.
constexpr std::uint8_t kSauceIceColors = 0x01;
// Read from the file at a time: the interpreter takes a piece whole, so it bounds a step too.
constexpr std::size_t kPieceBytes = std::size_t{128} << 10;

// The art before its text is read: as wide as the record says, as many rows as the limits and
// the interpreter's cap let it have, in the font and colours the record names.
ArtScreen blankArt(const std::optional<SauceTrailer>& trailer, const AnsiReadLimits& limits) {
    const std::size_t width = ansiWidth(trailer ? trailer->record.info[0] : 0);
    const std::size_t mostCells = limits.mostRows < kMostAnsiCells / width
                                      ? std::max<std::size_t>(limits.mostRows, 1) * width
                                      : kMostAnsiCells;
    return artScreenOf(
        AnsiArt{AnsiScreen(width, std::max<std::size_t>(mostCells / width, 1)),
                trailer ? std::optional<SauceRecord>(trailer->record) : std::nullopt});
}

} // namespace

std::unique_ptr<AnsiArtReading> AnsiArtReading::open(const std::filesystem::path& file,
                                                     const AnsiReadLimits& limits,
                                                     const SauceOverrides& overrides) {
    auto input = std::make_unique<ReadableFile>(file);
    std::optional<SauceTrailer> trailer = readSauceTrailer(*input);
    if (!isAnsiFile(file.filename().string(), trailer ? trailer->record.dataType : 0,
                    trailer ? trailer->record.fileType : 0)) {
        return nullptr;
    }
    if (overrides.any()) {
        std::optional<SauceRecord> record =
            amendedSauceRecord(trailer ? std::optional<SauceRecord>(trailer->record) : std::nullopt,
                               overrides, SauceWidthField::CharacterColumns);
        // A file without a record has its text up to its end.
        trailer = SauceTrailer{trailer ? trailer->start : input->size(), std::move(*record)};
    }
    return std::unique_ptr<AnsiArtReading>(new AnsiArtReading(std::move(input), trailer, limits));
}

AnsiArtReading::AnsiArtReading(std::unique_ptr<ReadableFile> input,
                               const std::optional<SauceTrailer>& trailer,
                               const AnsiReadLimits& limits)
    : input_(std::move(input)), art_(blankArt(trailer, limits)) {
    const SauceRecord record = trailer ? trailer->record : SauceRecord{};
    interpreter_.emplace(art_.cells,
                         AnsiOptions{.width = art_.cells.width(),
                                     .iceColors = (record.flags & kSauceIceColors) != 0,
                                     .mostCells = art_.cells.width() * art_.cells.mostRows()});
    textEnd_ = std::min(trailer ? trailer->start : input_->size(), limits.mostTextBytes);
    done_ = textEnd_ == 0;
    // What the reading has drawn is told by its steps, from the first.
    art_.cells.takeChangedRows();
}

AnsiArtReading::~AnsiArtReading() = default;

AnsiArtReading::Step AnsiArtReading::readMore(std::size_t mostBytes) {
    std::uint64_t budget = std::max<std::size_t>(mostBytes, 1);
    while (!done_ && budget > 0) {
        if (piece_.empty()) {
            piece_.resize(kPieceBytes);
        }
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>({piece_.size(), textEnd_ - offset_, budget}));
        std::size_t got = 0;
        try {
            got = input_->readAt(piece_.data(), wanted, offset_);
        } catch (...) {
            done_ = true;
            interpreter_->screen();
            throw;
        }
        if (got == 0) {
            // The file is shorter than it was when opened: what it held is all there is.
            done_ = true;
            break;
        }
        interpreter_->feed(std::string_view(piece_.data(), got));
        offset_ += got;
        budget -= got;
        done_ = offset_ >= textEnd_ || interpreter_->ended();
    }
    if (done_) {
        // A reader that no longer reads holds no buffer.
        std::string().swap(piece_);
    }
    interpreter_->screen();
    return Step{art_.cells.takeChangedRows(), done_};
}

ArtScreen AnsiArtReading::takeArt() {
    done_ = true;
    art_.cells = interpreter_->takeScreen();
    return std::move(art_);
}

} // namespace vellumo
