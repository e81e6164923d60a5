#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/ansi/AnsiScreen.h"
#include "core/ansi/ArtScreen.h"
#include "core/document/ReadableFile.h"
#include "core/document/SauceOverrides.h"
#include "core/document/SauceRecord.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vellumo {

// ANSI art read a piece at a time, so that a viewer can show the top of a file of any size at
// once and draw the rest while it is shown. The file is opened and its SAUCE record read as
// readAnsiArtFile() does, with the same refusals and errors; the text is then interpreted only
// when asked, a bounded number of bytes at a time. Between steps the art so far can be read:
// its cells, and the font, colours and record it is drawn with.
//
// Art may move the cursor back up at any point, so every step says which rows it changed:
// not only those it added at the bottom.
class AnsiArtReading {
public:
    // The reading of a file that is ANSI art (see isAnsiFile), its text not read yet; null for
    // any other file. Throws OpenError as readAnsiArtFile() does. The overrides amend the record
    // once the file is known to be ANSI: they never make a file ANSI.
    static std::unique_ptr<AnsiArtReading> open(const std::filesystem::path& file,
                                                const AnsiReadLimits& limits = {},
                                                const SauceOverrides& overrides = {});

    AnsiArtReading(const AnsiArtReading&) = delete;
    AnsiArtReading& operator=(const AnsiArtReading&) = delete;
    ~AnsiArtReading();

    struct Step {
        // The rows whose cells may differ from what they were before the step.
        AnsiScreen::RowRange changedRows;
        // The whole text is read: no further step changes anything.
        bool done = false;
    };
    // Interprets up to `mostBytes` more bytes of the text (at least one when any is left), and
    // leaves the art settled to be read. Throws OpenError when the file cannot be read any
    // more; what was read until then stays, and the reading is done.
    Step readMore(std::size_t mostBytes);
    bool done() const { return done_; }

    // The art so far; its cells are as the interpreter left them after the last step.
    const ArtScreen& art() const { return art_; }
    // The bytes of text read so far, and all there are to read.
    std::uint64_t bytesRead() const { return offset_; }
    std::uint64_t textBytes() const { return textEnd_; }

    // The art once read, taken out of the reading, which is then done with.
    ArtScreen takeArt();

private:
    AnsiArtReading(std::unique_ptr<ReadableFile> input, const std::optional<SauceTrailer>& trailer,
                   const AnsiReadLimits& limits);

    std::unique_ptr<ReadableFile> input_;
    ArtScreen art_;
    std::optional<AnsiInterpreter> interpreter_;
    std::uint64_t textEnd_ = 0;
    std::uint64_t offset_ = 0;
    bool done_ = false;
    std::string piece_;
};

} // namespace vellumo
