#include "render/ArtPainter.h"
