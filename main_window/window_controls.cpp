#include "main_window/window_controls.h"

#include "main_window/edged_boxes.h"
#include "main_window/window_fonts.h"

namespace s13pk {
namespace {

// The caption is given as it is shown, and the font before it: a label that
// sizes itself lays its caption out at each change, loading the glyphs it
// measures.
template <typename Label>
Label* SetUpCaption(Label* label, const QString& caption, QRect twips, Colorref color,
                    bool black_background, const std::optional<QFont>& font) {
  if (font) label->setFont(*font);
  label->setGeometry(PixelsOf(twips));
  label->setForeColor(color);
  if (black_background) {
    label->setAutoFillBackground(true);
    QPalette colors = label->palette();
    colors.setColor(QPalette::Window, Qt::black);
    label->setPalette(colors);
  }
  label->setAutoSize(true);
  label->setCaption(caption);
  return label;
}

}  // namespace

QRect PixelsOf(QRect twips) {
  return TwipsToPixels(twips.x(), twips.y(), twips.width(), twips.height());
}

QRect Place(const TwipsRect& twips) {
  return {twips[0], twips[1], twips[2], twips[3]};
}

CaptionLabel* MakeLabel(QWidget* parent, const QString& caption, QRect twips, Colorref color,
                        bool black_background, const std::optional<QFont>& font) {
  auto* label = SetUpCaption(new CaptionLabel(QString(), parent), caption, twips, color,
                             black_background, font);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

CaptionLabel* MakeFixedLabel(QWidget* parent, const QString& caption, QRect twips, Colorref color,
                             bool black_background, Qt::Alignment alignment,
                             const std::optional<QFont>& font) {
  CaptionLabel* label = MakeLabel(parent, caption, twips, color, black_background, font);
  label->setAutoSize(false);
  label->setGeometry(PixelsOf(twips));
  label->setAlignment(alignment);
  return label;
}

CaptionButton* MakeCaptionButton(QWidget* parent, const QString& caption, QRect twips,
                                 std::function<void()> action) {
  return SetUpCaption(new CaptionButton(parent, std::move(action)), caption, twips, kGreen, false,
                      WindowFont(9, true));
}

void StyleTextBox(QWidget* box, QRect twips) {
  box->setGeometry(PixelsOf(twips));
  QPalette colors = box->palette();
  const QColor text = ColorFromColorref(kSystemHighlight);
  colors.setColor(QPalette::Text, text);
  colors.setColor(QPalette::Base, Qt::black);
  // A box without focus shows no selection: a highlight left behind reads
  // as text that the next keystroke would replace.
  colors.setColor(QPalette::Inactive, QPalette::Highlight, Qt::black);
  colors.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
  box->setPalette(colors);
}

QLineEdit* MakeNameBox(QWidget* parent, QRect twips) {
  auto* box = new EdgedLineEdit(parent);
  StyleTextBox(box, twips);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect twips) {
  auto* button = new FocusButton(caption, parent);
  button->setGeometry(PixelsOf(twips));
  button->setFont(WindowFont(9, true));
  return button;
}

}  // namespace s13pk
