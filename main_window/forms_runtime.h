// What the window takes from its toolkit, kept small: twips, COLORREF
// colours, captions and colours that read back exactly as they were set,
// the status bitmaps, and the one modal message box (behind a seam so tests
// never block on it).
#pragma once

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace s13pk {

// COLORREF: 0x00BBGGRR, or 0x800000nn for system colour nn.
using Colorref = uint32_t;

inline constexpr Colorref kRed = 0x000000FF;
inline constexpr Colorref kCyan = 0x00FFFF00;
inline constexpr Colorref kGreen = 0x0000FF00;
inline constexpr Colorref kWhite = 0x00FFFFFF;
inline constexpr Colorref kBlack = 0x00000000;
inline constexpr Colorref kSystemHighlight = 0x8000000D;
inline constexpr Colorref kSystemButtonShadow = 0x80000010;
inline constexpr Colorref kSystemTooltipBackground = 0x80000018;

// The colour a COLORREF stands for; system colours come from the palette.
QColor ColorFromColorref(Colorref colorref);

// The screen's twips per pixel: 1440 divided by its logical dots per inch,
// so 15 on an ordinary 96 DPI screen.
double TwipsPerPixelX();
double TwipsPerPixelY();

// A rectangle given in twips, in whole pixels of this screen.
QRect TwipsToPixels(int left, int top, int width, int height);

// A label whose text colour is a COLORREF that reads back exactly as set.
class CaptionLabel : public QLabel {
 public:
  explicit CaptionLabel(const QString& caption, QWidget* parent);

  QString caption() const { return text(); }
  // Sets the caption; a label that sizes itself grows or shrinks to it,
  // keeping its top left corner.
  void setCaption(const QString& caption);
  Colorref foreColor() const { return fore_color_; }
  void setForeColor(Colorref colorref);
  void setAutoSize(bool auto_size) { auto_size_ = auto_size; }

 private:
  Colorref fore_color_ = kBlack;
  bool auto_size_ = false;
};

// The status bitmaps and the window's icon are built into the program, so
// showing them reads no file and asks no image format plugin.
enum class BitmapId { kIdle = 101, kSaved = 102 };
QPixmap LoadBitmapResource(BitmapId id);
QIcon ApplicationIcon();

// Message box styles, to be added together: the buttons, then the icon.
inline constexpr int kStyleYesNoCancel = 3;
inline constexpr int kStyleYesNo = 4;
inline constexpr int kStyleCritical = 16;
inline constexpr int kStyleQuestion = 32;
inline constexpr int kStyleExclamation = 48;
// The OK button captioned in English, for a message that must be readable
// without a Chinese font.
inline constexpr int kStyleEnglishButton = 0x1000;
// Shown where it covers none of the controls it points at (by default the
// whole owner): beside the owner where the screen has room, else over the
// owner clear of those controls (see PlaceClearOf).
inline constexpr int kStyleBesideOwner = 0x2000;

// The button a message box was closed with.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Shows a modal message box and gives the button chosen: OK, or with
// kStyleYesNo Yes or No (No also when the box is closed otherwise, so that
// a question is never answered yes by accident), or with kStyleYesNoCancel
// Yes, No or Cancel (Cancel also when closed otherwise). captions, when
// given, name the buttons in that order instead of the toolkit's words; tip
// is shown on pointing at the box; keep_clear, with kStyleBesideOwner, are
// the controls the box must not cover. Tests replace the way it is shown
// with SetMessageBoxPresenter.
int ShowMessageBox(QWidget* owner, const QString& prompt, int style, const QString& title,
                   const QStringList& captions = {}, const QString& tip = {},
                   const QList<const QWidget*>& keep_clear = {});

// Where a box of size goes on screen so that it covers none of keep_clear
// (rectangles on the same screen): below, above, right of or left of owner,
// the first that the screen has room for; else within the screen beside
// keep_clear's bounds, over the owner; else where it covers the least of
// them.
QPoint PlaceClearOf(const QRect& owner, const QSize& size, const QRect& screen,
                    const QList<QRect>& keep_clear);

using MessageBoxPresenter =
    std::function<int(QWidget* owner, const QString& prompt, int style, const QString& title)>;
// Replaces how message boxes are shown; an empty presenter restores the real one.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// The program's title, as message boxes name it.
QString ApplicationTitle();

}  // namespace s13pk
