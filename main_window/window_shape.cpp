#include "main_window/window_shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "main_window/forms_runtime.h"

namespace s13pk {

void MakeTranslucent(QWidget& window) {
  window.setWindowOpacity(kWindowOpacity / 255.0);
}

// Row by row, from the corner ellipse's equation: a pixel is in when its
// centre is. Made from spans rather than by painting into a bitmap, which
// cost half a millisecond on the way to the window's first frame.
QRegion RoundCornerRegion(int width, int height) {
  const double radius = kCornerEllipse / 2.0;
  const int corner_rows = std::min(static_cast<int>(std::ceil(radius)), (height + 1) / 2);
  std::vector<QRect> spans;
  spans.reserve(2 * corner_rows + 1);
  const auto inset_of_row = [radius](int row) {
    const double from_centre = radius - (row + 0.5);
    const double half_chord = std::sqrt(std::max(0.0, radius * radius - from_centre * from_centre));
    return static_cast<int>(std::ceil(radius - 0.5 - half_chord));
  };
  const auto add_row = [&spans, width](int row, int inset) {
    if (width - 2 * inset > 0) spans.emplace_back(inset, row, width - 2 * inset, 1);
  };
  for (int row = 0; row < corner_rows; ++row) add_row(row, inset_of_row(row));
  if (height > 2 * corner_rows) spans.emplace_back(0, corner_rows, width, height - 2 * corner_rows);
  for (int row = std::max(corner_rows, height - corner_rows); row < height; ++row) {
    add_row(row, inset_of_row(height - 1 - row));
  }
  QRegion region;
  region.setRects(spans.data(), static_cast<int>(spans.size()));
  return region;
}

void MakeRoundCorners(QWidget& window) {
  window.setMask(RoundCornerRegion(window.width(), window.height()));
}

}  // namespace s13pk
