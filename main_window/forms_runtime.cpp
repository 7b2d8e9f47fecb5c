/*
 * Supplies what the window is drawn and asked with: colours and sizes converted to Qt's, caption
 * labels, built-in pictures and modal message boxes. ShowMessageBox hands the question to an
 * installed presenter, or else builds a box, runs it and maps the clicked button to an answer
 * code. A box that must keep clear of its owner's controls is placed in its show event, where
 * PlaceClearOf tries positions around the owner and takes the first that fits, or the one covering
 * least.
 */
#include "main_window/forms_runtime.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace s13pk {
namespace {

// A picture's pixels, built into the program (see make_window_pictures).
struct WindowPicture {
  int width;
  int height;
  bool has_alpha;
  // Rows follow each other without padding, four bytes a pixel; with has_alpha the colours are
  // already multiplied by their alpha.
  const uint32_t* pixels;
};
#include "window_pictures.inc"

// The pixels are used where they are, never written: a QImage over
// constant data copies them before any change.
QPixmap PixmapOf(const WindowPicture& picture) {
  const QImage image(
      reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
      picture.width * 4,
      picture.has_alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return QPixmap::fromImage(image);
}

// A message box that, once its size is known as it is shown, moves where it
// covers none of the given controls of its owner.
class PlacedMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  // Must be called before the box is shown, as showEvent reads both. The controls are not owned
  // and have to live until then.
  void KeepClearOf(QWidget* owner, QList<const QWidget*> controls) {
    owner_ = owner;
    keep_clear_ = std::move(controls);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // sizes the box to its text and buttons
    // Without an owner the box stays where Qt put it.
    if (!owner_ || !owner_->screen()) return;
    QList<QRect> keep_clear;
    for (const QWidget* control : keep_clear_) {
      // In screen coordinates, like the owner's frame and the available geometry they are compared
      // with.
      keep_clear << QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    }
    // With no controls named, the whole owner is to be kept clear.
    if (keep_clear.isEmpty()) keep_clear << owner_->frameGeometry();
    move(PlaceClearOf(owner_->frameGeometry(), frameGeometry().size(),
                      owner_->screen()->availableGeometry(), keep_clear));
  }

 private:
  QWidget* owner_ = nullptr;
  QList<const QWidget*> keep_clear_;
};

// The box at, moved the least into the screen.
QRect WithinScreen(QPoint at, const QSize& size, const QRect& screen) {
  // QRect's right() is the last pixel inside, hence the + 1: on a screen of 0 to 1919 a box 400
  // wide may start at 1520 at most. The inner max matters for a box wider than the screen:
  // std::clamp needs its upper bound not below the lower, and the box then starts at the screen's
  // left edge.
  at.setX(std::clamp(at.x(), screen.left(),
                     std::max(screen.left(), screen.right() + 1 - size.width())));
  at.setY(std::clamp(at.y(), screen.top(),
                     std::max(screen.top(), screen.bottom() + 1 - size.height())));
  return QRect(at, size);
}

// How much of keep_clear the box covers, in pixels.
qint64 CoveredArea(const QRect& box, const QList<QRect>& keep_clear) {
  // A rectangle the box misses adds nothing, as its intersection is empty. Where two rectangles
  // overlap, the shared part counts twice.
  qint64 area = 0;
  for (const QRect& rect : keep_clear) {
    const QRect covered = box.intersected(rect);
    area += static_cast<qint64>(covered.width()) * covered.height();
  }
  return area;
}

// The one presenter of the program, made at first use. While it is empty, real boxes are shown.
MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

QColor SystemColor(uint32_t index) {
  const QPalette palette = QApplication::palette();
  switch (index) {
    case 0x0D:
      return palette.color(QPalette::Highlight);
    case 0x10:
      return palette.color(QPalette::Dark);
    case 0x18:
      return palette.color(QPalette::ToolTipBase);
    default:
      return palette.color(QPalette::WindowText);
  }
}

// Falls back to 96 when there is no screen or it reports no positive value, so the twips
// conversions never divide by zero.
double LogicalDpi(bool horizontal) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96.0;
  const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
  return dpi > 0 ? dpi : 96.0;
}

}  // namespace

// With the top bit set, the low byte is an index for SystemColor: 0x8000000D gives the palette's
// highlight. Otherwise red is the lowest byte, then green, then blue, so 0x0000FF is red and
// 0xFF0000 blue.
QColor ColorFromColorref(Colorref colorref) {
  if (colorref & 0x80000000u) return SystemColor(colorref & 0xFFu);
  return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips.
double TwipsPerPixelX() {
  return 1440.0 / LogicalDpi(true);
}
double TwipsPerPixelY() {
  return 1440.0 / LogicalDpi(false);
}

// Position and size are rounded separately, so an edge can land a pixel off: at 15 twips a pixel,
// left 100 and width 100 both become 7 and end at 14, while a control starting at 200 starts at
// 13.
QRect TwipsToPixels(int left, int top, int width, int height) {
  const double x = TwipsPerPixelX();
  const double y = TwipsPerPixelY();
  return QRect(static_cast<int>(std::lround(left / x)), static_cast<int>(std::lround(top / y)),
               static_cast<int>(std::lround(width / x)), static_cast<int>(std::lround(height / y)));
}

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

void CaptionLabel::setCaption(const QString& caption) {
  setText(caption);
  if (auto_size_) resize(sizeHint());
}

// A system colour is looked up now and stored in the label's palette, so a later change of the
// application's palette reaches the label only when this is called again.
void CaptionLabel::setForeColor(Colorref colorref) {
  fore_color_ = colorref;
  QPalette colors = palette();
  colors.setColor(QPalette::WindowText, ColorFromColorref(colorref));
  setPalette(colors);
}

QPixmap LoadBitmapResource(BitmapId id) {
  return PixmapOf(id == BitmapId::kSaved ? kSavedBitmap : kIdleBitmap);
}

QIcon ApplicationIcon() {
  return QIcon(PixmapOf(kApplicationIcon));
}

// Returns the top left corner for a box of the given size. For an owner 400 by 300 at (100, 100)
// and a box 200 by 100, the first candidate is (199, 400), just below the owner; on a screen only
// 450 high that does not fit, and (199, 0), just above it, is taken. An empty keep_clear counts as
// nothing covered, so the first candidate is then used, moved into the screen if none of the first
// four fits.
QPoint PlaceClearOf(const QRect& owner, const QSize& size, const QRect& screen,
                    const QList<QRect>& keep_clear) {
  const QPoint centre = owner.center();
  const int left = centre.x() - size.width() / 2;
  const int top = centre.y() - size.height() / 2;
  QRect bounds;
  for (const QRect& rect : keep_clear) bounds = bounds.united(rect);
  // Beside the owner first, where it hides nothing of it; then beside what
  // must stay clear, over the rest of the owner.
  const QPoint candidates[] = {
      {left, owner.bottom() + 1},  {left, owner.top() - size.height()},
      {owner.right() + 1, top},    {owner.left() - size.width(), top},
      {bounds.right() + 1, top},   {bounds.left() - size.width(), top},
      {left, bounds.bottom() + 1}, {left, bounds.top() - size.height()},
  };
  // Wholly beside the owner, as placed.
  for (size_t i = 0; i < 4; ++i) {
    const QRect box(candidates[i], size);
    if (screen.contains(box) && CoveredArea(box, keep_clear) == 0) return box.topLeft();
  }
  // Moved into the screen, where that keeps it clear; else the least covering.
  std::optional<QRect> least_covering;
  // Ties go to the earlier candidate, since only a strictly smaller area replaces the best so far.
  for (const QPoint& at : candidates) {
    const QRect box = WithinScreen(at, size, screen);
    if (CoveredArea(box, keep_clear) == 0) return box.topLeft();
    if (!least_covering ||
        CoveredArea(box, keep_clear) < CoveredArea(*least_covering, keep_clear)) {
      least_covering = box;
    }
  }
  return least_covering->topLeft();
}

// Blocks until the box is answered and returns one of the kAnswer codes, or whatever the presenter
// returns.
int ShowMessageBox(QWidget* owner, const QString& prompt, int style, const QString& title,
                   const QStringList& captions, const QString& tip,
                   const QList<const QWidget*>& keep_clear) {
  // The presenter gets neither the captions, the tip nor the controls to keep clear of.
  if (Presenter()) return Presenter()(owner, prompt, style, title);
  // The style is a sum of independent parts: the low four bits choose the buttons, the next three
  // the icon, and the remaining flags are tested one by one below.
  const int buttons = style & 0x0F;
  const int icon_style = style & 0x70;
  const QMessageBox::Icon icon = icon_style == kStyleCritical      ? QMessageBox::Critical
                                 : icon_style == kStyleQuestion    ? QMessageBox::Question
                                 : icon_style == kStyleExclamation ? QMessageBox::Warning
                                                                   : QMessageBox::NoIcon;
  // The buttons in the order captions name them, with the answer of each.
  struct Button {
    QMessageBox::StandardButton button;
    int answer;
  };
  std::vector<Button> shown;
  if (buttons == kStyleYesNo) {
    shown = {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}};
  } else if (buttons == kStyleYesNoCancel) {
    shown = {{QMessageBox::Yes, kAnswerYes},
             {QMessageBox::No, kAnswerNo},
             {QMessageBox::Cancel, kAnswerCancel}};
  } else {
    shown = {{QMessageBox::Ok, kAnswerOk}};
  }
  PlacedMessageBox box(icon, title, prompt, QMessageBox::NoButton, owner);
  box.setToolTip(tip);
  for (size_t i = 0; i < shown.size(); ++i) {
    QAbstractButton* button = box.addButton(shown[i].button);
    // Captions are matched by position; buttons beyond the end of the list keep Qt's own text.
    if (i < static_cast<size_t>(captions.size()))
      button->setText(captions[static_cast<qsizetype>(i)]);
  }
  if (style & kStyleEnglishButton) box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  if ((style & kStyleBesideOwner) && owner) box.KeepClearOf(owner, keep_clear);
  // With a single button there is nothing to tell apart: closing the box by any means counts as
  // OK.
  if (shown.size() == 1) {
    box.exec();
    return kAnswerOk;
  }
  // Enter and Escape never answer a question with yes.
  const QMessageBox::StandardButton safe =
      buttons == kStyleYesNo ? QMessageBox::No : QMessageBox::Cancel;
  box.setDefaultButton(safe);
  box.setEscapeButton(safe);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const Button& button : shown) {
    if (clicked == box.button(button.button)) return button.answer;
  }
  // Reached when no listed button was reported as clicked; it gives the same answer as Escape.
  return buttons == kStyleYesNo ? kAnswerNo : kAnswerCancel;
}

// Replaces the presenter for all later boxes; an empty function brings the real ones back.
void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  Presenter() = std::move(presenter);
}

QString ApplicationTitle() {
  return QApplication::applicationName();
}

}  // namespace s13pk
