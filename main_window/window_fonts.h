// The fonts the window's layout is drawn in, set up in one place.
#pragma once

#include <QFont>

namespace s13pk {

// The window's font at the size given, bold or not: Tahoma, or the
// system's sans serif where Tahoma is missing.
QFont WindowFont(double points, bool bold);

}  // namespace s13pk
