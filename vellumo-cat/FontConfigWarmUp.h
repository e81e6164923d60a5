#pragma once

#include <thread>

namespace vellumo {

// Reads the system's font configuration on another core while the picture export loads.
//
// fontconfig parses some sixty XML files the first time it is used, which takes about half as
// long as loading the GUI libraries takes, and no character can be drawn before it is done.
// Started before the picture export is loaded, it is done by the time the export asks for a
// font, and the export finds the configuration ready. fontconfig is loaded by its name, so
// that printing text never loads it; where it cannot be, nothing happens here.
class FontConfigWarmUp {
public:
    // `warmItsHeap`: the reading thread first warms its own heap (see WarmHeap.h).
    explicit FontConfigWarmUp(bool warmItsHeap);
    // Waits for the reading to end.
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Waits for the reading to end: fontconfig must not read its configuration twice over,
    // as it would if the export asked before this is done.
    void wait();

private:
    std::thread thread_;
};

} // namespace vellumo
