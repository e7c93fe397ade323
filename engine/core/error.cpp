// TError is header-only apart from this anchor, which keeps its vtable in one object file.
#include "engine/core/error.h"
