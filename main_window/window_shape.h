// The window's look without a frame: see-through at a fixed opacity, and
// clipped to a rectangle with rounded corners.
#pragma once

#include <QRegion>
#include <QWidget>

namespace s13pk {

inline constexpr int kWindowOpacity = 190;  // of 255
inline constexpr int kCornerEllipse = 15;   // width and height of the corner ellipse, pixels

// Draws the whole window, controls included, at opacity 190/255.
void MakeTranslucent(QWidget& window);

// Clips the window to its rectangle with corners rounded by a 15 x 15 pixel
// ellipse. Run again on every resize: the shape follows the size.
void MakeRoundCorners(QWidget& window);

// The region MakeRoundCorners gives a window of width x height pixels.
QRegion RoundCornerRegion(int width, int height);

}  // namespace s13pk
