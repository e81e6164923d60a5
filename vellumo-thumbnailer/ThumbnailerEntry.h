#pragma once

// The thumbnailer draws art in a screen font whose glyph masks are at hand (the art's own font,
// or masks kept from an earlier thumbnail) itself, in plain C++: a file manager runs it once a
// file, so its start-up is most of its time. Anything else it leaves to a module with the GUI
// libraries, a font engine and fontconfig, loaded only then. This is the function it looks up.

// Makes the thumbnail the arguments ask for and returns the exit status, or ends the process
// with it.
extern "C" int vellumo_thumbnailer_draw(int argc, char** argv);

namespace vellumo {
inline constexpr const char* kThumbnailerEntry = "vellumo_thumbnailer_draw";
using ThumbnailerEntry = int (*)(int argc, char** argv);
} // namespace vellumo
