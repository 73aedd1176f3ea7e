#pragma once

#include <QtGui/QPainter>
