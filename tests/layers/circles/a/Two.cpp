#include "a/Two.h"

#include "a/One.h"
