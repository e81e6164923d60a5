#include "document/Charset.h"
