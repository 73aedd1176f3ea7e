#pragma once

// Includes the next unit, whose source includes this one back: a circle of two.
#include "a/Two.h"
