#include "document/DocumentReader.h"
