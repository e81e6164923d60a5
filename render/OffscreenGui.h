#pragma once

#include <QGuiApplication>
#include <filesystem>
#include <memory>

namespace vellumo {

// The Qt GUI machinery a picture needs (fonts, painting), on the offscreen platform whatever
// the environment names: a tool run by a file manager, over ssh or on a build machine then
// draws the same and never waits for, or fails without, a display. Keep it alive while drawing.
class OffscreenGui {
public:
    // `platformPlugins` may name a folder that holds the offscreen platform plugin alone (the
    // build and the installation make one beside the programs): Qt then looks in no other
    // folder for plugins, rather than reading every installed platform and theme plugin to
    // learn its name. Without it, or when it lacks the plugin, Qt finds the plugin itself.
    explicit OffscreenGui(const char* programName,
                          const std::filesystem::path& platformPlugins = {});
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
