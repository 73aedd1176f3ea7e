// A source that includes its own header, and a header no unit provides: no circle.
#include "c/Self.h"
#include "c/Missing.h"
