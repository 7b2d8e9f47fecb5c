#include "main_window/form1.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "main_window/busy_wait.h"
#include "main_window/edged_boxes.h"
#include "main_window/failure_reason.h"
#include "main_window/file_dialog.h"
#include "main_window/form1_text.h"
#include "main_window/window_shape.h"
#include "text_codec/chinese_mapping.h"
#include "text_codec/code_page.h"
#include "text_codec/gb2big.h"

namespace s13pk {
namespace {

constexpr int kClientWidthTwips = 5130;
constexpr int kClientHeightTwips = 4695;
// The biography counter counts no further than four digits show; past that
// it shows "9999+".
constexpr size_t kLargestCountShown = 9999;

const char kTitle[] = "三国志13PK 新武将文件编辑器";
const char kCredit[] = "s13pk editor 1.00";
const char kNotOfficerFile[] = "这不是《三国志13》新武将文件！";
const char kReadFirst[] = "请先读取新武将文件";
const char kSaved[] = "已保存";
const char kNotSaved[] = "未保存";
// Shows, in the text box, a 0x0D that the biography stores: a box breaks
// the line at a carriage return, and its text would then store a line feed.
// Drawn as the return arrow (which the CJK fonts have, unlike the control
// picture U+240D), so it is seen and can be deleted like any character.
constexpr char16_t kStoredCarriageReturn = u'\u21B5';

// Display text has carriage return and line feed line breaks, and a lone
// carriage return where the file stores a 0x0D; the text box has line feeds
// alone and shows the 0x0D as kStoredCarriageReturn.
std::string DisplayFromBox(const QString& plain) {
  return QString(plain)
      .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
      .replace(QChar(kStoredCarriageReturn), QLatin1Char('\r'))
      .toStdString();
}

QString BoxFromDisplay(const std::string& display) {
  return QString::fromStdString(display)
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QChar(kStoredCarriageReturn));
}

QFont TahomaFont(double points, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// A caption in its own font, or the window's. The caption is given as it is
// shown, and the font before it: a label that sizes itself lays its caption
// out at each change, loading the glyphs it measures.
CaptionLabel* MakeLabel(QWidget* parent, const QString& caption, QRect twips, Colorref color,
                        bool black_background, const std::optional<QFont>& font = std::nullopt) {
  auto* label = new CaptionLabel(QString(), parent);
  if (font) label->setFont(*font);
  label->setGeometry(TwipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
  label->setForeColor(color);
  if (black_background) {
    label->setAutoFillBackground(true);
    QPalette colors = label->palette();
    colors.setColor(QPalette::Window, Qt::black);
    label->setPalette(colors);
  }
  label->setAutoSize(true);
  label->setCaption(caption);
  // Captions lie over the background that drags the window: let presses through.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// A black box with an edge (see edged_boxes.h), the text in the highlight
// colour.
void StyleTextBox(QWidget* box, QRect twips) {
  box->setGeometry(TwipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
  QPalette colors = box->palette();
  colors.setColor(QPalette::Text, ColorFromColorref(kSystemHighlight));
  colors.setColor(QPalette::Base, Qt::black);
  box->setPalette(colors);
}

QLineEdit* MakeNameBox(QWidget* parent, QRect twips) {
  auto* box = new EdgedLineEdit(parent);
  StyleTextBox(box, twips);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect twips) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(TwipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
  button->setFont(TahomaFont(9, true));
  return button;
}

// The text as it will be saved, in the file's own characters, or the
// characters that keep it from being saved.
QString SavedFormTip(FieldId field, const Result<std::vector<uint8_t>>& encoded) {
  if (encoded.ok()) {
    return BoxFromDisplay(FieldBytesToDisplay(field, encoded.value(), TextView::kTraditional));
  }
  if (encoded.error().kind == ErrorKind::kUnencodable) {
    return Traditional(QStringLiteral("以下字符无法存入游戏文件：")) +
           CharacterList(encoded.error().characters);
  }
  return QString();  // too long: the red caption says so
}

// A text too long for its field, or with a character the file cannot
// store: either way it does not fit, and its caption turns red.
bool DoesNotFit(const Result<std::vector<uint8_t>>& encoded) {
  return !encoded.ok() && (encoded.error().kind == ErrorKind::kTextTooLong ||
                           encoded.error().kind == ErrorKind::kUnencodable);
}

// The checks count bytes as the view's text is typed: GBK for simplified
// characters, Big5 for the file's own.
CodePage CountedCodePage(TextView view) {
  return view == TextView::kTraditional ? CodePage::k950 : CodePage::k936;
}

QString CountCaption(size_t count) {
  return count > kLargestCountShown ? QStringLiteral("%1+").arg(kLargestCountShown)
                                    : QString::number(count);
}

// A field's text, typed in the encoder's view, as view `to` shows it. A
// text as the read buffers have it is shown as stored; an edit is shown as a
// save would store it. A text a save would refuse as too long or for
// characters Big5 lacks is mapped character by character instead.
std::string TextInView(FieldId field, const std::string& text, const FieldEncoder& encoder,
                       const OfficerFields& fields, TextView to) {
  if (text == encoder.old_display()) return RecordedText(fields, field, to);
  const Result<std::vector<uint8_t>> encoded = encoder.Encode(text);
  if (encoded.ok()) return FieldBytesToDisplay(field, encoded.value(), to);
  // The mapping stops at a NUL; such a text stays as it is, for the save to
  // refuse by name.
  if (encoded.error().kind == ErrorKind::kInvalidText) return text;
  if (to == TextView::kSimplified) return ToSimplified(text);
  return ToTraditional(text, field == FieldId::kSurname ? TextRole::kSurname : TextRole::kGeneral);
}

}  // namespace

QString Traditional(const QString& text) {
  return QString::fromStdString(ToTraditional(text.toStdString(), TextRole::kInterface));
}

std::string NativePath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString CharacterList(const std::vector<UnstorableCharacter>& characters) {
  QStringList list;
  for (const UnstorableCharacter& c : characters) {
    const QString code_point = QStringLiteral("U+%1")
                                   .arg(static_cast<uint>(c.code_point), 4, 16, QLatin1Char('0'))
                                   .toUpper();
    list << (c.stand_in.empty()
                 ? QStringLiteral("%1（%2）").arg(QString::fromStdString(c.character), code_point)
                 : QStringLiteral("%1（%2，可改用 %3）")
                       .arg(QString::fromStdString(c.character), code_point,
                            QString::fromStdString(c.stand_in)));
  }
  return list.join(QLatin1Char(' '));
}

Form1::Form1(QWidget* parent, FileSystem& files)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      files_(files) {
  exit_action_ = [] { QCoreApplication::exit(0); };
  CreateControls();
  ConnectEvents();
  Form_Load();
}

// Every caption is made in its traditional characters and its own font.
void Form1::CreateControls() {
  setWindowIcon(ApplicationIcon());
  const QRect client = TwipsToPixels(0, 0, kClientWidthTwips, kClientHeightTwips);
  // The layout has one size: a larger frame shows nothing more, a smaller
  // one hides the counter. Equal minimum and maximum sizes are also what
  // tells a window manager not to offer resizing.
  setFixedSize(client.size());
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Qt::black);
  colors.setColor(QPalette::WindowText, Qt::white);
  setPalette(colors);
  setAutoFillBackground(true);
  setFont(TahomaFont(9, false));
  setAcceptDrops(true);

  // Created first, so it lies beneath every other control.
  Label_Move = new CaptionLabel(QString(), this);
  Label_Move->setGeometry(client);
  Label_Move->setCursor(Qt::ArrowCursor);

  Label_title = MakeLabel(this, Traditional(QString::fromUtf8(kTitle)), {90, 180, 3810, 210},
                          0x0000FF00, false, TahomaFont(9, true));
  Label_line1 = MakeLabel(this, QString(95, QLatin1Char('=')), {0, 495, 5130, 135},
                          kSystemButtonShadow, false, TahomaFont(5.25, false));

  Label1 = MakeLabel(this, Traditional(QStringLiteral("姓")), {480, 840, 180, 210},
                     kSystemTooltipBackground, true);
  Text1 = MakeNameBox(this, {765, 810, 1065, 315});
  Label2 = MakeLabel(this, Traditional(QStringLiteral("名")), {480, 1305, 180, 210},
                     kSystemTooltipBackground, true);
  Text2 = MakeNameBox(this, {765, 1290, 1065, 315});
  Label3 = MakeLabel(this, Traditional(QStringLiteral("字")), {720, 1815, 180, 210},
                     kSystemTooltipBackground, true);
  Text3 = MakeNameBox(this, {990, 1785, 780, 315});
  Label8 = MakeLabel(this, Traditional(QStringLiteral("传")), {210, 2010, 180, 210},
                     kSystemTooltipBackground, true);
  Text4 = new EdgedPlainTextEdit(this);
  StyleTextBox(Text4, {105, 2325, 4890, 1770});
  Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text4->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A tab is no character the game shows; Tab moves on, as in every field.
  Text4->setTabChangesFocus(true);

  Image1 = new QLabel(this);
  Image1->setGeometry(TwipsToPixels(2310, 885, 1260, 1185));
  Image1->setScaledContents(true);
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

  Command1 = MakeButton(this, Traditional(QStringLiteral("读取文件")), {3780, 840, 1095, 465});
  Command2 = MakeButton(this, Traditional(QStringLiteral("保  存")), {4080, 1725, 795, 465});

  // The count ends just before the slash and grows to the left, with room
  // for four digits and more.
  Label4 = MakeLabel(this, QStringLiteral("0"), {45, 4200, 645, 210}, kCyan, true);
  Label4->setAutoSize(false);
  Label4->setGeometry(TwipsToPixels(45, 4200, 645, 210));
  Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label5 = MakeLabel(this, QStringLiteral("/"), {750, 4200, 75, 210}, kWhite, true);
  Label6 = MakeLabel(this, QStringLiteral("500"), {960, 4200, 315, 210}, 0x000080FF, true);
  Label7 = MakeLabel(this, QString::fromUtf8(kCredit), {2265, 4230, 2415, 210}, 0x0000C000, true);

  Label_Exit = MakeLabel(this, QStringLiteral("EXIT"), {4620, 165, 405, 255}, 0x0000FF00, false,
                         TahomaFont(9, true));
  Label_Exit->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  Label_Exit->setCursor(Qt::CrossCursor);

  // Switches the four fields between simplified characters and the file's
  // own traditional ones; it names the view a click switches to.
  Label_View =
      MakeLabel(this, QString(), {3990, 165, 555, 255}, 0x0000FF00, false, TahomaFont(9, true));
  Label_View->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  Label_View->setCursor(Qt::CrossCursor);

  // Each caption names its field, for assistive technology and Alt keys.
  Label1->setBuddy(Text1);
  Label2->setBuddy(Text2);
  Label3->setBuddy(Text3);
  Label8->setBuddy(Text4);
  controls_ = {{{Text1, Text1, Label1},
                {Text2, Text2, Label2},
                {Text3, Text3, Label3},
                {Text4, nullptr, Label4}}};
}

void Form1::ConnectEvents() {
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  for (const FieldId field : kAllFields) {
    const FieldControls& controls = controls_[FieldIndex(field)];
    if (controls.name_box) {
      connect(controls.name_box, &QLineEdit::textChanged, this,
              [this, field] { FieldChanged(field); });
    }
    controls.box->installEventFilter(this);
  }
  connect(Text4, &QPlainTextEdit::textChanged, this, [this] { FieldChanged(FieldId::kBiography); });
  Text4->viewport()->installEventFilter(this);
  Label_Exit->installEventFilter(this);
  Label_View->installEventFilter(this);
  Label_Move->installEventFilter(this);
  new QShortcut(QKeySequence::Open, this, [this] { Command1_Click(); });
  new QShortcut(QKeySequence::Save, this, [this] { Command2_Click(); });
  // The two captions that act when clicked, from the keyboard too.
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this, [this] { SwitchTextView(); });
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] { Label_Exit_Click(); });
}

void Form1::Form_Load() {
  InitFieldPositions(fields_);
  ResetEncoders();
  SetStatusPicture(StatusPicture::kIdle);
  ShowFileInTitle();
  Label_Exit->setToolTip(QStringLiteral("Ctrl+Q"));
  ShowViewCaption();
  ShowBiographyCount(0);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void Form1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  MakeTranslucent(*this);
  MakeRoundCorners(*this);
}

void Form1::SetStatusPicture(StatusPicture picture) {
  // Every keystroke asks for the idle picture; load it only when it changes.
  if (picture == status_picture_ && !Image1->pixmap().isNull()) return;
  status_picture_ = picture;
  Image1->setPixmap(
      LoadBitmapResource(picture == StatusPicture::kIdle ? BitmapId::kIdle : BitmapId::kSaved));
  // The pictures (a 7, a check mark) say nothing to a screen reader.
  Image1->setAccessibleName(
      Traditional(QString::fromUtf8(picture == StatusPicture::kSaved ? kSaved : kNotSaved)));
}

void Form1::ShowErrorMessage(const QString& text, const QString& detail) {
  ShowMessageBox(this, Traditional(text) + detail, kStyleCritical,
                 Traditional(QStringLiteral("错误")));
}

std::string Form1::FieldText(FieldId field) const {
  const QLineEdit* name_box = controls_[FieldIndex(field)].name_box;
  return name_box ? name_box->text().toStdString() : DisplayFromBox(Text4->toPlainText());
}

// The encoders hold the read buffers' decoded text, made once per read or
// save rather than on every keystroke, so that the check and the tooltip
// encode against the buffers as the save does.
const FieldEncoder& Form1::Encoder(FieldId field, TextView view) const {
  std::optional<FieldEncoder>& encoder = encoders_[static_cast<size_t>(view)][FieldIndex(field)];
  if (!encoder) encoder.emplace(field, FieldTextBytes(field, FieldReadBytes(fields_, field)), view);
  return *encoder;
}

void Form1::ResetEncoders() {
  for (auto& view_encoders : encoders_) {
    for (std::optional<FieldEncoder>& encoder : view_encoders) encoder.reset();
  }
}

// Typing: the window's own showing of texts checks all fields once done.
void Form1::FieldChanged(FieldId field) {
  if (showing_) return;
  typed_[FieldIndex(field)] = TypedText{FieldText(field), view_};
  CheckField(field);
}

// The text a save would write for the field, as typed: what the user typed,
// in the view it was typed in, or else what the box shows of the file.
Form1::TypedText Form1::CheckedText(FieldId field) const {
  const std::optional<TypedText>& typed = typed_[FieldIndex(field)];
  return typed ? *typed : TypedText{FieldText(field), view_};
}

// What the user typed into the field, unless saving it would store what the
// read buffers hold: the text read, or typed back, or the text of a save
// that shows differently in its view (髮 typed in the simplified view shows
// as 发 once saved).
std::optional<Form1::TypedText> Form1::EditOf(FieldId field) const {
  const std::optional<TypedText>& typed = typed_[FieldIndex(field)];
  if (!typed || SameFieldText(field, typed->text, RecordedText(fields_, field, typed->view))) {
    return std::nullopt;
  }
  const Result<std::vector<uint8_t>> encoded = Encoder(field, typed->view).Encode(typed->text);
  const std::span<const uint8_t> stored = FieldTextBytes(field, FieldReadBytes(fields_, field));
  if (encoded.ok() &&
      std::equal(encoded.value().begin(), encoded.value().end(), stored.begin(), stored.end())) {
    return std::nullopt;
  }
  return typed;
}

// Edits that a read of another file would throw away: only those of a file
// that is open, as no others could be saved.
bool Form1::HasUnsavedEdits() const {
  if (CurrentFilePath.isEmpty()) return false;
  for (const FieldId field : kAllFields) {
    if (EditOf(field)) return true;
  }
  return false;
}

void Form1::CheckField(FieldId field) {
  if (field == FieldId::kBiography) {
    CheckBiographyField();
  } else {
    CheckNameField(field);
  }
}

void Form1::CheckAllFields() {
  for (const FieldId field : kAllFields) CheckField(field);
}

void Form1::CheckNameField(FieldId field) {
  SetStatusPicture(StatusPicture::kIdle);
  const FieldControls& controls = controls_[FieldIndex(field)];
  const TypedText checked = CheckedText(field);
  const size_t count =
      CountCodePageBytes(CountedCodePage(checked.view), checked.text, kNameTextLimit);
  const Result<std::vector<uint8_t>> encoded = Encoder(field, checked.view).Encode(checked.text);
  const bool over = count > kNameTextLimit || DoesNotFit(encoded);
  controls.caption->setForeColor(over ? kRed : kSystemTooltipBackground);
  controls.box->setToolTip(SavedFormTip(field, encoded));
}

void Form1::CheckBiographyField() {
  SetStatusPicture(StatusPicture::kIdle);
  // Every character takes at least a byte: a text of more characters than
  // the counter shows is over the limit without being taken out of the box.
  if (static_cast<size_t>(Text4->document()->characterCount() - 1) > kLargestCountShown) {
    ShowBiographyCount(kLargestCountShown + 1);
    Label4->setForeColor(kRed);
    Text4->setToolTip(QString());
    return;
  }
  const TypedText checked = CheckedText(FieldId::kBiography);
  // Counted in full up to what four digits show; a longer paste costs no
  // more. A line break counts the one byte it is stored as.
  const size_t count =
      CountCodePageBytes(CountedCodePage(checked.view),
                         StoredLineBreaks(FieldId::kBiography, checked.text), kLargestCountShown);
  ShowBiographyCount(count);
  const Result<std::vector<uint8_t>> encoded =
      Encoder(FieldId::kBiography, checked.view).Encode(checked.text);
  const bool over = count > kBiographyTextLimit || DoesNotFit(encoded);
  Label4->setForeColor(over ? kRed : kCyan);
  Text4->setToolTip(SavedFormTip(FieldId::kBiography, encoded));
}

void Form1::ShowBiographyCount(size_t count) {
  Label4->setCaption(CountCaption(count));
  // Read as one, as the three labels are seen: "158 / 500".
  Label4->setAccessibleName(Label4->caption() + QStringLiteral(" / ") + Label6->caption());
}

void Form1::Command1_Click() {
  if (!AllowDiscardingEdits()) return;
  const QString filter =
      Traditional(QStringLiteral("新武将文件 PK版")) + QStringLiteral("(*.s13pk)|*.s13pk");
  const QString chosen = ShowFileDialog(this, false, QString(), filter);
  // Cancelled: the file that is open stays open, edits and all.
  if (chosen.isEmpty()) return;
  OpenFile(chosen);
}

void Form1::OpenFile(const QString& path) {
  CurrentFilePath = path;
  ReadChosenFile();
}

void Form1::ReadChosenFile() {
  SetStatusPicture(StatusPicture::kIdle);
  if (CurrentFilePath.isEmpty()) return;
  // Off this thread: the read waits while another program holds the lock.
  const Result<OfficerTexts> read =
      RunWhileBusy([this, path = NativePath(CurrentFilePath), view = view_] {
        return ReadOfficerFile(fields_, path, view, files_);
      });
  if (!read.ok() && read.error().kind == ErrorKind::kNotOfficerFile) {
    CurrentFilePath.clear();  // never save into a file that failed the signature check
    ShowFileInTitle();
    ShowErrorMessage(QString::fromUtf8(kNotOfficerFile));
    return;
  }
  if (!read.ok()) {
    const QString path = CurrentFilePath;
    CurrentFilePath.clear();  // never save into a file that could not be read
    ShowFileInTitle();
    ShowErrorMessage(read.error().kind == ErrorKind::kNoMapping
                         ? QStringLiteral("无法载入简繁转换词典，无法读取文件：")
                         : QStringLiteral("无法读取文件："),
                     path + QStringLiteral("\n") + FailureReasonText(read.error()));
    return;
  }
  typed_ = {};
  ResetEncoders();
  ShowTexts(read.value());
  ShowFileInTitle();
}

// The task bar and window lists name the window by the file it edits.
void Form1::ShowFileInTitle() {
  const QString title = Label_title->caption();
  setWindowTitle(CurrentFilePath.isEmpty()
                     ? title
                     : QFileInfo(CurrentFilePath).fileName() + QStringLiteral(" - ") + title);
}

void Form1::ShowField(FieldId field, const std::string& text) {
  showing_ = true;
  if (QLineEdit* name_box = controls_[FieldIndex(field)].name_box) {
    name_box->setText(QString::fromStdString(text));
  } else if (Text4->toPlainText() != BoxFromDisplay(text)) {
    // Only a changed text is set: setting it anew would move the cursor.
    Text4->setPlainText(BoxFromDisplay(text));
  }
  showing_ = false;
}

// Shows texts the window put there itself, and checks them all, as the
// read buffers they are checked against may be new.
void Form1::ShowTexts(const OfficerTexts& texts) {
  for (const FieldId field : kAllFields) ShowField(field, texts.Text(field));
  CheckAllFields();
}

void Form1::SetTextView(TextView view) {
  if (view == view_) return;
  OfficerTexts converted;
  for (const FieldId field : kAllFields) {
    const std::optional<TypedText>& typed = typed_[FieldIndex(field)];
    if (!typed) {
      converted.Text(field) = RecordedText(fields_, field, view);
    } else if (typed->view == view) {
      converted.Text(field) = typed->text;
    } else {
      converted.Text(field) =
          TextInView(field, typed->text, Encoder(field, typed->view), fields_, view);
    }
  }
  view_ = view;
  // Switching views is no edit: a saved file stays marked saved.
  const StatusPicture picture = status_picture_;
  ShowTexts(converted);
  SetStatusPicture(picture);
  ShowViewCaption();
}

void Form1::SwitchTextView() {
  SetTextView(view_ == TextView::kTraditional ? TextView::kSimplified : TextView::kTraditional);
}

void Form1::ShowViewCaption() {
  const bool traditional = view_ == TextView::kTraditional;
  Label_View->setCaption(
      Traditional(traditional ? QStringLiteral("简体") : QStringLiteral("繁体")));
  const QString action = Traditional(traditional ? QStringLiteral("以简体字显示和输入")
                                                 : QStringLiteral("以文件所存的繁体字显示和输入"));
  Label_View->setAccessibleName(action);
  Label_View->setToolTip(action + QStringLiteral(" (Ctrl+T)"));
}

void Form1::Command2_Click() {
  const bool over_limit = Label4->foreColor() == kRed || Label3->foreColor() == kRed ||
                          Label2->foreColor() == kRed || Label1->foreColor() == kRed;
  if (over_limit) {
    ReportRedCaptions();
    SetStatusPicture(StatusPicture::kIdle);
    return;
  }
  if (CurrentFilePath.isEmpty()) {
    ShowErrorMessage(QString::fromUtf8(kReadFirst));
    SetStatusPicture(StatusPicture::kIdle);
    return;
  }
  const std::optional<SaveSummary> saved = SaveEdits();
  if (saved) ShowWhatTheFileHolds(*saved);
  SetStatusPicture(saved ? StatusPicture::kSaved : StatusPicture::kIdle);
}

// After a save, a field it did not write shows what the file holds now, as
// read under the save's lock: another program may have changed it, or the
// user typed back the text that was read. A written field keeps the text
// as the user typed it.
void Form1::ShowWhatTheFileHolds(const SaveSummary& saved) {
  ResetEncoders();
  for (const FieldId field : kAllFields) {
    if (saved.written[FieldIndex(field)]) continue;
    typed_[FieldIndex(field)].reset();
    ShowField(field, RecordedText(fields_, field, view_));
  }
  CheckAllFields();
}

void Form1::Label_Exit_Click() {
  hide();
  exit_action_();
}

void Form1::SelectAll(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->selectAll();
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(box)) {
    text->selectAll();
  }
}

// Presses of any button on the background move the window. The left button
// hands the move to the window system where it can; the others, and the left
// where it cannot, move the window here, which works for every button.
bool Form1::HandleMoveLabel(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
      return true;
    }
    dragging_ = true;
    drag_offset_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
  } else if (type == QEvent::MouseMove) {
    if (dragging_) move(mouse->globalPosition().toPoint() - drag_offset_);
  } else if (mouse->buttons() == Qt::NoButton) {
    dragging_ = false;
  }
  return true;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label_Move) return HandleMoveLabel(event) || QWidget::eventFilter(watched, event);
  if (IsClick(watched, Label_Exit, event)) {
    Label_Exit_Click();
    return true;
  }
  if (IsClick(watched, Label_View, event)) {
    SwitchTextView();
    return true;
  }
  if (event->type() == QEvent::FocusIn && watched != Text4->viewport() &&
      ArrivedFromKeyboard(*static_cast<QFocusEvent*>(event))) {
    // Tabbing into a field selects it for retyping; a click places the
    // cursor where it was clicked.
    SelectAll(static_cast<QWidget*>(watched));
  }
  if (IsFileDrag(event)) {
    HandleFileDrag(event);
    return true;
  }
  if (IsForeignTextDrag(watched, event)) {
    TakeTextDragAsCopy(watched, event);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// A left button released over the caption it was pressed on.
bool Form1::IsClick(const QObject* watched, const CaptionLabel* caption, const QEvent* event) {
  if (watched != caption || event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  return mouse->button() == Qt::LeftButton && caption->rect().contains(mouse->position().toPoint());
}

bool Form1::ArrivedFromKeyboard(const QFocusEvent& event) {
  const Qt::FocusReason reason = event.reason();
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

}  // namespace s13pk
