#pragma once

// The first of a circle of three.
#include "b/Y.h"
