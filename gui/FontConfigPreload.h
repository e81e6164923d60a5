#pragma once

#include <thread>

namespace vellumo {

// Reads the system's font configuration on another core while the caller goes on.
//
// fontconfig parses dozens of XML files and maps its caches the first time it is used, and no
// text can be measured before that. A window program can have it done while Qt connects to the
// display, which needs no fonts. fontconfig is the library Qt has already loaded: where Qt came
// without it, nothing happens here.
class FontConfigPreload {
public:
    FontConfigPreload();
    // Waits for the reading to end.
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Waits for the reading to end. Call it before Qt asks for a font: fontconfig would read its
    // configuration a second time over if asked while the first reading is still going on.
    void wait();

private:
    std::thread thread_;
};

} // namespace vellumo
