#pragma once

// A core file in a widget folder, which the check refuses by its place alone.
#include <QPointF>
