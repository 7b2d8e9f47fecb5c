#include "main_window/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <optional>
#include <vector>

#include "main_window/background_drag.h"
#include "main_window/box_text.h"
#include "main_window/busy_wait.h"
#include "main_window/edged_boxes.h"
#include "main_window/failure_reason.h"
#include "main_window/file_dialog.h"
#include "main_window/folder_arrows.h"
#include "main_window/folder_watch.h"
#include "main_window/form1_text.h"
#include "main_window/window_controls.h"
#include "main_window/window_drops.h"
#include "main_window/window_fonts.h"
#include "main_window/window_shape.h"

namespace s13pk {
namespace {

constexpr QRect kClientTwips(0, 0, 5130, 4695);
const char kTitle[] = "三国志13PK 新武将文件编辑器";
const char kCredit[] = "s13pk editor 1.00";
const char kNotOfficerFile[] = "这不是《三国志13》新武将文件！";
const char kSaved[] = "已保存";
const char kNotSaved[] = "未保存";

// What the user sees on pointing at a field: the text as the game will
// show it, or what keeps it from fitting.
QString FieldTip(const FieldCheck& check) {
  if (check.stored_form) return BoxFromDisplay(*check.stored_form);
  return FieldProblem(check);
}

QString CountCaption(size_t count) {
  return count > kLargestCountShown ? QStringLiteral("%1+").arg(kLargestCountShown)
                                    : QString::number(count);
}

}  // namespace

Form1::Form1(QWidget* parent, FileSystem& files)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      session_(files, [](const std::function<void()>& work) { RunWhileBusy(work); }) {
  exit_action_ = [] { QCoreApplication::exit(0); };
  CreateControls();
  ConnectEvents();
  Form_Load();
}

// Every caption is made in its traditional characters and its own font.
void Form1::CreateControls() {
  setWindowIcon(ApplicationIcon());
  const QRect client = PixelsOf(kClientTwips);
  // The layout has one size: a larger frame shows nothing more, a smaller
  // one hides the counter. Equal minimum and maximum sizes are also what
  // tells a window manager not to offer resizing.
  setFixedSize(client.size());
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Qt::black);
  colors.setColor(QPalette::WindowText, Qt::white);
  setPalette(colors);
  setAutoFillBackground(true);
  setFont(WindowFont(9, false));
  setAcceptDrops(true);

  // Created first, so it lies beneath every other control.
  Label_Move = new CaptionLabel(QString(), this);
  Label_Move->setGeometry(client);
  Label_Move->setCursor(Qt::ArrowCursor);

  Label_title = MakeLabel(this, Traditional(QString::fromUtf8(kTitle)), {90, 180, 3810, 210},
                          kGreen, false, WindowFont(9, true));
  Label_line1 = MakeLabel(this, QString(95, QLatin1Char('=')), {0, 495, 5130, 135},
                          kSystemButtonShadow, false, WindowFont(5.25, false));

  // Each field's caption and box where the table of fields places them.
  const auto caption = [this](FieldId field) {
    return MakeLabel(this, Traditional(QString::fromUtf8(Field(field).caption)),
                     Place(Field(field).caption_place), kSystemTooltipBackground, true);
  };
  Label1 = caption(FieldId::kSurname);
  Text1 = MakeNameBox(this, Place(Field(FieldId::kSurname).box_place));
  Label2 = caption(FieldId::kGivenName);
  Text2 = MakeNameBox(this, Place(Field(FieldId::kGivenName).box_place));
  Label3 = caption(FieldId::kCourtesyName);
  Text3 = MakeNameBox(this, Place(Field(FieldId::kCourtesyName).box_place));
  Label8 = caption(FieldId::kBiography);
  Text4 = new EdgedPlainTextEdit(this);
  StyleTextBox(Text4, Place(Field(FieldId::kBiography).box_place));
  Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text4->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A tab is no character the game shows; Tab moves on, as in every field.
  Text4->setTabChangesFocus(true);

  Image1 = new QLabel(this);
  Image1->setGeometry(PixelsOf({2310, 885, 1260, 1185}));
  Image1->setScaledContents(true);
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

  Command1 = MakeButton(this, Traditional(QStringLiteral("读取文件")), {3780, 840, 1095, 465});
  Command2 = MakeButton(this, Traditional(QStringLiteral("保  存")), {4080, 1725, 795, 465});

  // The count ends just before the slash and grows to the left, with room
  // for four digits and more.
  Label4 = MakeFixedLabel(this, QStringLiteral("0"), {45, 4200, 645, 210}, kCyan, true,
                          Qt::AlignRight | Qt::AlignVCenter);
  Label5 = MakeLabel(this, QStringLiteral("/"), {750, 4200, 75, 210}, kWhite, true);
  Label6 = MakeLabel(this, QStringLiteral("500"), {960, 4200, 315, 210}, 0x000080FF, true);
  Label7 = MakeLabel(this, QString::fromUtf8(kCredit), {2265, 4230, 2415, 210}, 0x0000C000, true);

  Label_Exit = MakeCaptionButton(this, QStringLiteral("EXIT"), {4620, 165, 405, 255},
                                 [this] { Label_Exit_Click(); });
  // Switches the four fields between simplified characters and the file's
  // own traditional ones; it names the view a click switches to.
  Label_View =
      MakeCaptionButton(this, QString(), {3990, 165, 555, 255}, [this] { SwitchTextView(); });

  const FolderArrows arrows = MakeFolderArrows(this, [this](int step) { StepFile(step); });
  Label_Previous = arrows.previous;
  Label_Place = arrows.place;
  Label_Next = arrows.next;

  controls_ = {{{Text1, Text1, Label1, Label1},
                {Text2, Text2, Label2, Label2},
                {Text3, Text3, Label3, Label3},
                {Text4, nullptr, Label4, Label8}}};

  // Tab goes through the fields, then the buttons, then the captions that act.
  std::vector<QWidget*> tab_order;
  for (const FieldControls& controls : controls_) tab_order.push_back(controls.box);
  tab_order.insert(tab_order.end(), {Command1, Command2, Label_View, Label_Exit});
  for (size_t i = 1; i < tab_order.size(); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);

  // Each caption names its field, for assistive technology and Alt keys.
  for (const FieldControls& controls : controls_) controls.name->setBuddy(controls.box);
}

void Form1::ConnectEvents() {
  connect(&session_, &EditSession::textsChanged, this, [this] {
    ShowSessionTexts();
    setWindowModified(session_.HasUnsavedEdits());
  });
  connect(&session_, &EditSession::fileChanged, this, [this] { ShowFileInTitle(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  for (const FieldId field : kAllFields) {
    if (QLineEdit* name_box = controls_[FieldIndex(field)].name_box) {
      connect(name_box, &QLineEdit::textChanged, this, [this, field] { FieldChanged(field); });
    }
  }
  connect(Text4, &QPlainTextEdit::textChanged, this, [this] { FieldChanged(FieldId::kBiography); });

  Label_Move->installEventFilter(new BackgroundDrag(this));
  // Files dropped on the window or any box; text dropped into a box.
  auto* text_drops = new TextDropAsCopy(this);
  auto* file_drops = new FileDrops(this, [this](const QString& path) { FileDropped(path); });
  installEventFilter(file_drops);
  std::vector<QWidget*> boxes = {Text4->viewport()};
  for (const FieldControls& controls : controls_) boxes.push_back(controls.box);
  for (QWidget* box : boxes) {
    box->installEventFilter(text_drops);
    box->installEventFilter(file_drops);
  }

  new QShortcut(QKeySequence::Open, this, [this] { Command1_Click(); });
  new QShortcut(QKeySequence::Save, this, [this] { Command2_Click(); });
  // The two captions that act when clicked, from the keyboard too.
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this, [this] { SwitchTextView(); });
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] { Label_Exit_Click(); });
  // The next and previous file of the folder, as tabs are stepped through.
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this, [this] { StepFile(1); });
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this, [this] { StepFile(-1); });

  new FolderWatch(this, session_);
}

void Form1::Form_Load() {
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

void Form1::ShowFileError(const QString& text, const QString& path, const QString& reason) {
  const QString native = QDir::toNativeSeparators(path);
  QString prompt = Traditional(text) + ElidedPath(native);
  if (!reason.isEmpty()) prompt += QStringLiteral("\n") + reason;
  ShowMessageBox(this, prompt, kStyleCritical, Traditional(QStringLiteral("错误")), {}, native);
}

void Form1::ShowErrorMessage(const QString& text, const QString& detail) {
  ShowMessageBox(this, Traditional(text) + detail, kStyleCritical,
                 Traditional(QStringLiteral("错误")));
}

std::string Form1::FieldText(FieldId field) const {
  const QLineEdit* name_box = controls_[FieldIndex(field)].name_box;
  return name_box ? name_box->text().toStdString() : DisplayFromBox(Text4->toPlainText());
}

// Typing: the window's own showing of texts is no edit.
void Form1::FieldChanged(FieldId field) {
  if (showing_) return;
  SetStatusPicture(StatusPicture::kIdle);
  session_.Type(field, FieldText(field));
  ShowCheck(field);
  // The biography is stored with the officer's names: a name's change can
  // change its stored form.
  if (field != FieldId::kBiography) ShowCheck(FieldId::kBiography);
  setWindowModified(session_.HasUnsavedEdits());
}

// The caption turns red while the text does not fit; the biography's
// counter shows its bytes.
void Form1::ShowCheck(FieldId field) {
  const FieldCheck check = session_.Check(field);
  const FieldControls& controls = controls_[FieldIndex(field)];
  controls.box->setToolTip(FieldTip(check));
  if (field == FieldId::kBiography) {
    ShowBiographyCount(check.count);
    Label4->setForeColor(check.fits ? kCyan : kRed);
  } else {
    controls.caption->setForeColor(check.fits ? kSystemTooltipBackground : kRed);
  }
}

void Form1::ShowBiographyCount(size_t count) {
  Label4->setCaption(CountCaption(count));
  // Read as one, as the three labels are seen: "158 / 500".
  Label4->setAccessibleName(Label4->caption() + QStringLiteral(" / ") + Label6->caption());
}

void Form1::ShowField(FieldId field, const std::string& text) {
  showing_ = true;
  // Only a changed text is set: setting it anew would move the cursor.
  if (QLineEdit* name_box = controls_[FieldIndex(field)].name_box) {
    if (name_box->text().toStdString() != text) name_box->setText(QString::fromStdString(text));
  } else if (Text4->toPlainText() != BoxFromDisplay(text)) {
    Text4->setPlainText(BoxFromDisplay(text));
  }
  showing_ = false;
}

// Shows the session's texts and checks them all, as the read buffers they
// are checked against may be new.
void Form1::ShowSessionTexts() {
  for (const FieldId field : kAllFields) ShowField(field, session_.Text(field));
  for (const FieldId field : kAllFields) ShowCheck(field);
}

void Form1::Command1_Click() {
  if (session_.busy() || !MayLeaveEdits(NextStep::kReadAnotherFile)) return;
  const QString filter =
      Traditional(QStringLiteral("新武将文件 PK版")) + QStringLiteral("(*.s13pk)|*.s13pk");
  // In the open file's folder: the next officer is most often beside it.
  const QString chosen = ShowFileDialog(this, false, QString(), filter, std::nullopt, std::nullopt,
                                        FolderOfFile(session_.CurrentFilePath()));
  // Cancelled: the file that is open stays open, edits and all.
  if (chosen.isEmpty()) return;
  OpenFile(chosen);
}

void Form1::OpenFile(const QString& path) {
  if (session_.busy()) return;
  SetStatusPicture(StatusPicture::kIdle);
  ShowReadResult(session_.Read(path), path);
}

// Ctrl+PageDown and Ctrl+PageUp: the next or previous officer file of the
// open file's folder.
void Form1::StepFile(int step) {
  if (session_.busy()) return;
  const QString neighbour = session_.Neighbour(step);
  if (neighbour.isEmpty()) {
    QApplication::beep();
    return;
  }
  if (!MayLeaveEdits(NextStep::kReadAnotherFile)) return;
  SetStatusPicture(StatusPicture::kIdle);
  ShowReadResult(session_.StepTo(neighbour), neighbour);
}

// A read that failed leaves the session as it was: the file that was open
// stays open, with its title, fields and edits.
void Form1::ShowReadResult(const Status& read, const QString& path) {
  if (read.ok()) return;
  switch (read.error().kind()) {
    case ErrorKind::kNotOfficerFile:
      ShowFileError(QString::fromUtf8(kNotOfficerFile) + QStringLiteral("\n"), path);
      return;
    case ErrorKind::kNoMapping:
      ShowFileError(QStringLiteral("无法载入简繁转换词典，无法读取文件："), path,
                    FailureReasonText(read.error()));
      return;
    default:
      ShowFileError(QStringLiteral("无法读取文件："), path, FailureReasonText(read.error()));
      return;
  }
}

// The task bar and window lists name the window by the file it edits, and
// its place among the files of its folder.
void Form1::ShowFileInTitle() {
  const QString title = Label_title->caption();
  const std::optional<FolderPlace>& place = session_.place();
  ShowFolderPlace({Label_Previous, Label_Place, Label_Next}, place);
  setWindowFilePath(session_.CurrentFilePath());
  if (!session_.HasFile()) {
    setWindowTitle(title);
    return;
  }
  // Qt shows the modified mark, an asterisk, at [*] while edits are unsaved.
  const QString name = QFileInfo(session_.CurrentFilePath()).fileName();
  setWindowTitle(place ? QStringLiteral("%1[*] (%2) - %3").arg(name, PlaceText(place), title)
                       : QStringLiteral("%1[*] - %2").arg(name, title));
}

void Form1::SetTextView(TextView view) {
  if (view == session_.view()) return;
  // Switching views is no edit: a saved file stays marked saved.
  const StatusPicture picture = status_picture_;
  session_.SetView(view);
  SetStatusPicture(picture);
  ShowViewCaption();
}

void Form1::SwitchTextView() {
  SetTextView(textView() == TextView::kTraditional ? TextView::kSimplified
                                                   : TextView::kTraditional);
}

void Form1::ShowViewCaption() {
  const bool traditional = textView() == TextView::kTraditional;
  Label_View->setCaption(
      Traditional(traditional ? QStringLiteral("简体") : QStringLiteral("繁体")));
  const QString action = Traditional(traditional ? QStringLiteral("以简体字显示和输入")
                                                 : QStringLiteral("以文件所存的繁体字显示和输入"));
  Label_View->setAccessibleName(action);
  Label_View->setToolTip(action + QStringLiteral(" (Ctrl+T)"));
}

void Form1::Command2_Click() {
  if (!session_.busy()) Save();
}

void Form1::Label_Exit_Click() {
  if (!MayClose()) return;
  hide();
  exit_action_();
}

// The window manager's close (Alt+F4, its close button) asks as EXIT does.
void Form1::closeEvent(QCloseEvent* event) {
  if (!MayClose()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void Form1::FileDropped(const QString& path) {
  if (!session_.busy() && !session_.HasUnsavedEdits()) {
    OpenFile(path);
    return;
  }
  // The question waits until the drop is over, so the program the file came
  // from is not held waiting for the answer; and until a read or save under
  // way is over, so that it asks about the edits as they then stand.
  OpenDroppedFileLater(path);
}

void Form1::OpenDroppedFileLater(const QString& path) {
  if (session_.busy()) {
    // Once the session tells that its work is over (queued: the command that
    // ran it is still returning), looked at again.
    connect(
        &session_, &EditSession::busyChanged, this, [this, path] { OpenDroppedFileLater(path); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return;
  }
  QTimer::singleShot(0, this, [this, path] {
    if (session_.busy()) {
      OpenDroppedFileLater(path);
    } else if (MayLeaveEdits(NextStep::kReadAnotherFile)) {
      OpenFile(path);
    }
  });
}

}  // namespace s13pk
