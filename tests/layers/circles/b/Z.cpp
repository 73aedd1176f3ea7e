#include "b/Z.h"

#include "b/X.h"
