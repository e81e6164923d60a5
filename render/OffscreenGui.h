#pragma once

#include <QGuiApplication>
#include <memory>

namespace vellumo {

// The Qt GUI machinery a picture needs (fonts, painting), on the offscreen platform whatever
// the environment names: a tool run by a file manager, over ssh or on a build machine then
// draws the same and never waits for, or fails without, a display. Keep it alive while drawing.
class OffscreenGui {
public:
    explicit OffscreenGui(const char* programName);
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

    // Ends the program with `status` once its work is written: taking the GUI machinery down
    // piece by piece (fonts, plugins, the application) would only cost time, as the system
    // frees it all at once.
    [[noreturn]] static void exitNow(int status);

private:
    // QGuiApplication keeps references to these for its whole life. The program's own
    // arguments are not passed on: they are not Qt's to interpret.
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QGuiApplication> application_;
};

} // namespace vellumo
