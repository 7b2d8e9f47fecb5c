// The window's controls as its layout makes them: captions, text boxes and
// buttons placed in twips, in the window's colours and fonts.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include <functional>
#include <optional>

#include "main_window/forms_runtime.h"
#include "main_window/window_buttons.h"
#include "officer_file/field_layout.h"

namespace s13pk {

// A place of the table of fields, as the controls take it.
QRect Place(const TwipsRect& twips);

// A place of the layout, in twips, in whole pixels of this screen.
QRect PixelsOf(QRect twips);

// A caption that sizes itself to its text, in its own font or the window's.
// Presses go through it to the background that drags the window.
CaptionLabel* MakeLabel(QWidget* parent, const QString& caption, QRect twips, Colorref color,
                        bool black_background, const std::optional<QFont>& font = std::nullopt);

// A caption of one size, whatever its text, aligned within it.
CaptionLabel* MakeFixedLabel(QWidget* parent, const QString& caption, QRect twips, Colorref color,
                             bool black_background, Qt::Alignment alignment,
                             const std::optional<QFont>& font = std::nullopt);

// A caption that acts when pressed, in the title's green and bold.
CaptionButton* MakeCaptionButton(QWidget* parent, const QString& caption, QRect twips,
                                 std::function<void()> action);

// A black box with an edge (see edged_boxes.h), the text in the highlight
// colour.
void StyleTextBox(QWidget* box, QRect twips);

// A box for a name, its text centred.
QLineEdit* MakeNameBox(QWidget* parent, QRect twips);

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect twips);

}  // namespace s13pk
