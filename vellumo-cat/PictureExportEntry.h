#pragma once

// The picture export is made of two modules that vellumo-cat loads only for --png. The first
// draws art in a screen font whose glyph masks are at hand (the art's own font, or masks kept
// from an earlier picture) in plain C++; only what it cannot draw goes to the second, which
// needs the GUI libraries, a font engine and fontconfig: these take longer to load than
// drawing a small picture takes in all. These are the functions vellumo-cat looks up in them.

// Makes the picture that vellumo-cat's arguments ask for (--png given) and returns the exit
// status, or ends the process with it.
extern "C" int vellumo_cat_png(int argc, char** argv);
// The same for pictures drawn from masks at hand; kNotDrawnFromMasks, having done and said
// nothing, for any other.
extern "C" int vellumo_cat_png_from_masks(int argc, char** argv);

namespace vellumo {
inline constexpr const char* kPictureExportEntry = "vellumo_cat_png";
inline constexpr const char* kMaskPictureExportEntry = "vellumo_cat_png_from_masks";
inline constexpr int kNotDrawnFromMasks = -1;
using PictureExportEntry = int (*)(int argc, char** argv);
} // namespace vellumo
