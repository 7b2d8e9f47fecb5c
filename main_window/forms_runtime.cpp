/*
 * Maps the window's units, colours, pictures and message boxes onto Qt. Sizes in twips are scaled
 * by the primary screen's logical DPI, and COLORREF values become fixed colours or palette
 * entries. ShowMessageBox first asks the presenter, a process-wide function that
 * SetMessageBoxPresenter replaces; while that is empty it builds a QMessageBox from the bits of
 * the style and translates the clicked button back into an answer code.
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
#include <vector>

namespace s13pk {
namespace {

// A picture's pixels, built into the program (see make_window_pictures).
struct WindowPicture {
  int width;
  int height;
  bool has_alpha;
  const uint32_t* pixels;
};
#include "window_pictures.inc"

// The pixels are used where they are, never written: a QImage over
// constant data copies them before any change.
QPixmap PixmapOf(const WindowPicture& picture) {
  // The rows lie one after another without padding, so a row takes exactly width * 4 bytes.
  // has_alpha has to agree with the format the pixels were written in.
  const QImage image(
      reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
      picture.width * 4,
      picture.has_alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return QPixmap::fromImage(image);
}

// Moves a box, as it is shown and its size is known, below its owner or
// else above it, centred on it, within the owner's screen.
class BesideOwner : public QObject {
 public:
  // Owns neither widget; both have to outlive the filter.
  BesideOwner(QWidget* box, QWidget* owner) : box_(box), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every path returns false, so the box still handles its own Show event.
    if (watched != box_ || event->type() != QEvent::Show) return false;
    const QRect owner = owner_->frameGeometry();
    const QRect screen = owner_->screen()->availableGeometry();
    const QSize size = box_->frameGeometry().size();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. An owner covering rows
    // 700 to 999 puts a box 200 high at 1000; with a screen bottom of 1079 it does not fit, and
    // the box moves up to 700 - 200 = 500.
    QPoint at(owner.center().x() - size.width() / 2, owner.bottom() + 1);
    if (at.y() + size.height() > screen.bottom()) at.setY(owner.top() - size.height());
    if (at.y() < screen.top()) return false;  // no room: where the toolkit put it
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A box wider than the screen then starts at the left edge.
    at.setX(
        std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - size.width())));
    box_->move(at);
    return false;
  }

 private:
  QWidget* box_;
  QWidget* owner_;
};

// Handed out by reference, so that the setter and ShowMessageBox work on the same object, created
// on first use.
MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

// The index is the low byte of a kSystem... constant; one without a case here gets the window's
// text colour.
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

// The result is always positive, because the twips functions divide by it.
double LogicalDpi(bool horizontal) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96.0;
  const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
  return dpi > 0 ? dpi : 96.0;
}

}  // namespace

// Red sits in the lowest byte: 0x00FFFF00 splits into red 0, green 255 and blue 255, which is
// cyan. The top bit marks a system colour instead.
QColor ColorFromColorref(Colorref colorref) {
  if (colorref & 0x80000000u) return SystemColor(colorref & 0xFFu);
  return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

double TwipsPerPixelX() {
  return 1440.0 / LogicalDpi(true);
}
double TwipsPerPixelY() {
  return 1440.0 / LogicalDpi(false);
}

// Rounds to the nearest pixel: at 96 DPI, 1000 twips / 15 = 66.67 becomes 67.
QRect TwipsToPixels(int left, int top, int width, int height) {
  const double x = TwipsPerPixelX();
  const double y = TwipsPerPixelY();
  return QRect(static_cast<int>(std::lround(left / x)), static_cast<int>(std::lround(top / y)),
               static_cast<int>(std::lround(width / x)), static_cast<int>(std::lround(height / y)));
}

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

void CaptionLabel::setCaption(const QString& caption) {
  setText(caption);
  // Has to follow setText, as the size hint comes from the new text. setAutoSize alone resizes
  // nothing; it takes effect at the next caption.
  if (auto_size_) resize(sizeHint());
}

void CaptionLabel::setForeColor(Colorref colorref) {
  // The raw value is kept because a system colour could not be recovered from the palette colour
  // it resolves to.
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

int ShowMessageBox(QWidget* owner, const QString& prompt, int style, const QString& title,
                   const QStringList& captions, const QString& tip) {
  // A presenter receives neither captions nor tip, and its answer is returned unchecked.
  if (Presenter()) return Presenter()(owner, prompt, style, title);
  // The low four bits choose the buttons and bits 4 to 6 the icon: kStyleYesNoCancel +
  // kStyleQuestion is 0x23, giving 3 and 0x20. The flags from 0x1000 up fall outside both masks.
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
  QMessageBox box(icon, title, prompt, QMessageBox::NoButton, owner);
  box.setToolTip(tip);
  for (size_t i = 0; i < shown.size(); ++i) {
    QAbstractButton* button = box.addButton(shown[i].button);
    // With fewer captions than buttons, the remaining buttons keep Qt's own text.
    if (i < static_cast<size_t>(captions.size()))
      button->setText(captions[static_cast<qsizetype>(i)]);
  }
  if (style & kStyleEnglishButton) box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  // Declared after the box and so destroyed before it, and installed before exec(), which sends
  // the Show event it waits for.
  BesideOwner beside_owner(&box, owner);
  if ((style & kStyleBesideOwner) && owner) box.installEventFilter(&beside_owner);
  // With a single button, every way of closing the box counts as OK.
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
  // Reached when no shown button was recorded as clicked; gives the same answer as the safe
  // button.
  return buttons == kStyleYesNo ? kAnswerNo : kAnswerCancel;
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  Presenter() = std::move(presenter);
}

QString ApplicationTitle() {
  return QApplication::applicationName();
}

}  // namespace s13pk
