#include "document/LineDecoder.h"
