#pragma once

#include "core/options/ThumbnailerOptions.h"
#include "png/PngRowEncoder.h"

#include <string>

namespace vellumo {

// What the thumbnailer says, in either of its halves.
void complain(const std::string& message);

// Writes the thumbnail to the options' output file, whole or not at all; the exit status.
int writeThumbnail(const ThumbnailerOptions& options, const PngRowEncoder::File& picture);

} // namespace vellumo
