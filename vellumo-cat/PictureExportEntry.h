#pragma once

// The picture export is a module that vellumo-cat loads only for --png: drawing needs the GUI
// libraries, which take longer to load than printing a small file takes in all. This is the
// one function vellumo-cat looks up in it.

// Makes the picture that vellumo-cat's arguments ask for (--png given) and returns the exit
// status, or ends the process with it.
extern "C" int vellumo_cat_png(int argc, char** argv);

namespace vellumo {
inline constexpr const char* kPictureExportEntry = "vellumo_cat_png";
using PictureExportEntry = int (*)(int argc, char** argv);
} // namespace vellumo
