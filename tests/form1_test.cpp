// The editor window driven through its real widgets, headless.
#include <QAccessible>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "main_window/background_drag.h"
#include "main_window/failure_reason.h"
#include "main_window/file_dialog.h"
#include "main_window/form1.h"
#include "main_window/qt_translations.h"
#include "main_window/window_buttons.h"
#include "tests/instrumented_file_system.h"
#include "tests/test_files.h"
#include "wording/error_text.h"
#include "wording/messages.h"

using namespace s13pk;
using s13pk::testing::Bytes;

namespace {

// One call of the message presenter. init's presenter appends them in the order shown, so
// messages_[1] is the second box of a test. The style is a sum of a button set and icon or
// placement flags, compared as one number.
struct ShownMessage {
  QString prompt;
  int style;
  QString title;
};

// Types text the way a keyboard or input method delivers it, one key event
// a character (QTest's own helpers take Latin-1 only).
void Type(QWidget* widget, const QString& text) {
  // The loop goes by UTF-16 units, so a character beyond U+FFFF would arrive as two events, one
  // for each half. The texts typed in these tests stay below that.
  for (const QChar c : text) {
    // The text box inserts the event's text, not its key code, which is why an unknown key is
    // enough to type 子.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// Zero or fewer times gives an empty string.
QString Repeat(const QString& piece, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

QString AccessibleName(QWidget* widget) {
  // Qt keeps the interface in its own cache, so it is not deleted here. The widget must have one,
  // since the pointer is used at once.
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Drags a file over the window the way another program's drag arrives from
// the window system: at the window, which hands it to the control under the
// point; entering at `at`, held there for hold_ms, moved a pixel and
// dropped. Gives the action the drop was taken with, IgnoreAction if none.
Qt::DropAction DropFileOnWindow(QWidget* window, QPoint at, const QString& path, int hold_ms) {
  // The events carry a pointer to this object, which ends with the function. A window that puts
  // off opening the file must copy the path out while it handles the drop.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  // A file manager offers all three and proposes a move.
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  // The native window exists once the widget has been shown, which init sees to. Events sent to it
  // go through Qt's own search for the control under the point, unlike an event sent straight to a
  // child widget.
  QWindow* handle = window->windowHandle();
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  // The move is proposed explicitly, so a target that just accepts the proposal gives MoveAction
  // back and the callers' comparison with CopyAction fails.
  enter.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(handle, &enter);
  // As Qt's own dispatch does: a move is taken as the enter was.
  const auto move_to = [&](QPoint point) {
    QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(enter.dropAction());
    move.setAccepted(enter.isAccepted());
    QApplication::sendEvent(handle, &move);
    return move.isAccepted();
  };
  // A target that refuses the first move ends the drag here: there is no wait and no drop, and the
  // caller sees IgnoreAction.
  if (!move_to(at)) return Qt::IgnoreAction;
  // qWait runs the event loop, so timers that a held drag starts get to fire. With 0 it hardly
  // waits at all.
  QTest::qWait(hold_ms);
  if (!move_to(at + QPoint(1, 1))) return Qt::IgnoreAction;
  QDropEvent drop(at + QPoint(1, 1), actions, &data, Qt::LeftButton, Qt::NoModifier);
  // The drop proposes the move afresh, so choosing the copy during enter and move is not enough:
  // the target must choose it for the drop as well.
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(handle, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Sends target one event of a drag of data at at, from a source that
// offers actions and proposes a move, as a text editor does. Gives the
// action the target took, IgnoreAction if it refused the drag.
template <typename DragEvent>
Qt::DropAction SendDragProposingAMove(QWidget* target, QPoint at, Qt::DropActions actions,
                                      QMimeData* data) {
  // Enter, move and drop events take the same constructor arguments, so one body serves the three.
  // The event goes straight to the target, so the point is in the target's own coordinates, not
  // the window's.
  DragEvent event(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  event.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(target, &event);
  return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

// Counts the timer ticks a widget gets. A text box ticks only while it
// scrolls for a drag it thinks is its own, faking a mouse move each tick.
class TimerTicks : public QObject {
 public:
  // The counter sits on a test's stack. Qt drops a filter that is destroyed, so the widget may
  // outlive it.
  explicit TimerTicks(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer) ++count;
    // The base class returns false, so the event still reaches the widget: counting the ticks does
    // not stop the scrolling that would cause them.
    return QObject::eventFilter(watched, event);
  }
};

// A data table of one column: a row of each name and value.
template <typename T>
void OneColumnTable(const char* column, std::initializer_list<std::pair<const char*, T>> rows) {
  // Naming T at the call, as in OneColumnTable<QString>, lets the rows be written with plain
  // literals that convert to the column's type. A test must fetch the column as that same T.
  QTest::addColumn<T>(column);
  for (const auto& [name, value] : rows) QTest::newRow(name) << value;
}

// True when the picture of the widget has a pixel of the colour.
bool Shows(QWidget* widget, const QColor& color) {
  // The widget paints itself into the picture, so another window lying over it does not matter.
  // rgb() leaves transparency out, and the match is exact: a pixel blended halfway to the colour
  // does not count.
  const QImage picture = widget->grab().toImage();
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixelColor(x, y).rgb() == color.rgb()) return true;
    }
  }
  return false;
}

// A path as messages show it.
QString Native(const QString& path) {
  return QDir::toNativeSeparators(path);
}

bool HasChineseCharacter(const QString& text) {
  for (const QChar c : text) {
    // Both ends belong to the range. 讀 (U+8B80) counts; the bracket 「 (U+300C) does not. One such
    // character is enough, so a menu text that mixes Chinese with a Latin shortcut letter passes.
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  }
  return false;
}

// The title as the window system shows it: Qt puts the modified mark, an
// asterisk, at [*] while the window is marked modified, else nothing.
QString ShownTitle(const QWidget& window) {
  QString title = window.windowTitle();
  return title.replace(QStringLiteral("[*]"),
                       window.isWindowModified() ? QStringLiteral("*") : QString());
}

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startsWithTraditionalCaptionsAndIdlePicture();
  void picturesAreTheCommittedFiles_data();
  void picturesAreTheCommittedFiles();
  void isLaidOutAt342By313WithRoundCorners();
  void keepsItsSize();
  void qtTextsAreChinese();
  void readsEditsAndSavesAFile();
  void nameCheck_data();
  void nameCheck();
  void biographyCounter_data();
  void biographyCounter();
  void saveRefusals_data();
  void saveRefusals();
  void refusalCoversNoCaption_data();
  void refusalCoversNoCaption();
  void aBoxWithoutRoomBesideTheOwnerGoesOverIt_data();
  void aBoxWithoutRoomBesideTheOwnerGoesOverIt();
  void failedReadKeepsTheOpenFile_data();
  void failedReadKeepsTheOpenFile();
  void aLongPathIsShortenedInTheMiddle();
  void cancellingTheDialogKeepsTheFile();
  void unreadableAndUnwritableFilesAreReported();
  void unencodableTextIsRefusedAndListed_data();
  void unencodableTextIsRefusedAndListed();
  void savedPictureLastsUntilTheNextEdit();
  void keyboardFocusSelectsANameOnly_data();
  void keyboardFocusSelectsANameOnly();
  void clickPlacesTheCursor_data();
  void clickPlacesTheCursor();
  void tabLeavesTheBiographyAsItWas();
  void tabReachesEveryControlAndMarksItsFocus();
  void enterPressesTheFocusedControl_data();
  void enterPressesTheFocusedControl();
  void aBoxWithoutFocusShowsNoSelection();
  void tooltipShowsWhatTheGameWillShow();
  void fileDroppedOnAnyControlIsRead_data();
  void fileDroppedOnAnyControlIsRead();
  void fileHeldOverTheClickedBiographyStartsNoDrag();
  void failureReasonsAreChinese_data();
  void failureReasonsAreChinese();
  void failureReasonText_data();
  void failureReasonText();
  void disturbedSaveReasonText_data();
  void disturbedSaveReasonText();
  void backgroundDragMovesWithAnyButton();
  void backgroundMoveStartsOnlyOnceTheMouseMoves_data();
  void backgroundMoveStartsOnlyOnceTheMouseMoves();
  void exitEndsTheProgram_data();
  void exitEndsTheProgram();
  void closingWithUnsavedEditsAsks_data();
  void closingWithUnsavedEditsAsks();
  void traditionalViewShowsTheStoredText_data();
  void traditionalViewShowsTheStoredText();
  void typedTextIsStoredAsTheViewSays_data();
  void typedTextIsStoredAsTheViewSays();
  void switchingViewsKeepsEdits();
  void changeOnDiskIsAskedAbout_data();
  void changeOnDiskIsAskedAbout();
  void afterASaveUnwrittenFieldsShowTheFile_data();
  void afterASaveUnwrittenFieldsShowTheFile();
  void viewSwitchesKeepWhatWasTyped_data();
  void viewSwitchesKeepWhatWasTyped();
  void askedBeforeLeavingEdits_data();
  void askedBeforeLeavingEdits();
  void textDropIsTakenAsACopy_data();
  void textDropIsTakenAsACopy();
  void saveWithNothingToWriteNeedsNoWritePermission();
  void windowKeepsRespondingWhileTheLockIsHeld();
  void ctrlTSwitchesTheView();
  void titleNamesTheOpenFile();
  void ctrlPageDownStepsThroughTheFolder();
  void folderPlaceCountsOfficerFilesAndFollowsTheFolder();
  void aBiographyShowsTheLineBreaksAndCarriageReturnsItStores();
  void bytesThatAreNotBig5AreShownNamedAndKept();

 private:
  QString MakeOfficerFile(const QString& name, const Bytes& bytes) {
    return QString::fromStdString(dir_->Write(name.toStdString(), bytes));
  }
  QString SampleCopy(const QString& name = QStringLiteral("sample.s13pk")) {
    return MakeOfficerFile(name, sample_);
  }
  void ChooseInDialog(const QString& path) { dialog_answer_ = path; }
  void ReadThroughDialog(const QString& path) {
    ChooseInDialog(path);
    form_->Command1->click();
  }
  // A copy of the sample, read through the dialog; returns its path.
  QString ReadSampleCopy() {
    const QString path = SampleCopy();
    ReadThroughDialog(path);
    return path;
  }
  // Closes the window by EXIT, Ctrl+Q or the window manager's close; true
  // when it closed.
  bool CloseWindow(const QString& how) {
    int exits = 0;
    form_->SetExitAction([&] { ++exits; });
    if (how == QStringLiteral("close")) return form_->close();
    if (how == QStringLiteral("Ctrl+Q")) {
      QTest::keyClick(form_->Text2, Qt::Key_Q, Qt::ControlModifier);
    } else {
      QTest::mouseClick(form_->Label_Exit, Qt::LeftButton);
    }
    return exits == 1;
  }
  // Activates another window, as a file manager is, then the editor's.
  void ComeBackToTheWindow() {
    QWidget file_manager;
    file_manager.show();
    file_manager.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&file_manager));
    file_manager.hide();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  // The first message the window showed, for a check that expects none.
  QString FirstMessage() const { return messages_.isEmpty() ? QString() : messages_[0].prompt; }
  // Clicks 保  存: it saves with no message, and the file then holds expected.
  void SaveAndExpect(const QString& path, const Bytes& expected) {
    form_->Command2->click();
    QVERIFY2(messages_.isEmpty(), qPrintable(FirstMessage()));
    QCOMPARE(testing::ReadBytes(path.toStdString()), expected);
  }
  // What the window shows of the sample read from path.
  void ExpectSampleShown(const QString& path) {
    QCOMPARE(form_->session().CurrentFilePath(), path);
    QCOMPARE(form_->Text1->text(), QStringLiteral("赵"));
    QCOMPARE(form_->Text3->text(), QStringLiteral("子龙"));
    QVERIFY(form_->Text4->toPlainText().startsWith(QStringLiteral("常山真定人。")));
  }
  // A control of the window by the name its layout gives it.
  QWidget* Control(const QString& name) const {
    const std::pair<const char*, QWidget*> controls[] = {
        {"Text1", form_->Text1},
        {"Text2", form_->Text2},
        {"Text3", form_->Text3},
        {"Text4", form_->Text4},
        {"Text4.viewport", form_->Text4->viewport()},
        {"Text4.scrollbar", form_->Text4->verticalScrollBar()},
        {"Command1", form_->Command1},
        {"Command2", form_->Command2},
        {"Label_View", form_->Label_View},
        {"Label_Exit", form_->Label_Exit},
        {"Image1", form_->Image1},
        {"Label_title", form_->Label_title},
        {"Label4", form_->Label4},
        {"Label_Move", form_->Label_Move}};
    for (const auto& [control_name, control] : controls) {
      if (name == QLatin1String(control_name)) return control;
    }
    return nullptr;
  }

  // The sample's bytes, as every copy of it starts.
  const Bytes sample_ = testing::ReadBytes(S13PK_SAMPLE_FILE);
  // Declared ahead of form_, so the window would be destroyed before its folder here too, the
  // order cleanup follows.
  std::unique_ptr<testing::TempDir> dir_;
  std::unique_ptr<Form1> form_;
  // Stays in display order: where a question comes first, the failure after it is at index 1.
  QList<ShownMessage> messages_;
  // Kept until it is changed, so a dialog opened a second time chooses the same file again. Empty
  // stands for a cancel.
  QString dialog_answer_;
  QList<int> answers_;  // to the questions the window will ask, in turn
  // Its size tells whether a dialog was shown at all, which the answer alone could not.
  QList<FileDialogRequest> dialog_requests_;
};

void Form1Test::initTestCase() {
  // As the program does at start.
  QVERIFY(InstallQtTranslations());
  InitMessagesIn("zh_TW");
  // A test that closes its window ends only that window.
  QApplication::setQuitOnLastWindowClosed(false);
}

void Form1Test::init() {
  dir_ = std::make_unique<testing::TempDir>();
  messages_.clear();
  answers_.clear();
  dialog_requests_.clear();
  dialog_answer_.clear();
  SetMessageBoxPresenter([this](QWidget*, const QString& prompt, int style, const QString& title) {
    messages_.append({prompt, style, title});
    // The low four bits hold the button set; icon and placement flags lie above them. kStyleYesNo
    // + kStyleQuestion thus comes down to kStyleYesNo.
    const int buttons = style & 0x0F;
    // A box with OK alone takes nothing from answers_, so a scripted answer waits for the next
    // real question even when a plain message comes first.
    if (buttons != kStyleYesNo && buttons != kStyleYesNoCancel) return kAnswerOk;
    if (!answers_.isEmpty()) return answers_.takeFirst();
    // A question the test did not foresee gets the answer that changes nothing: no, or cancel. The
    // test does not hang, and the question still stands in messages_.
    return buttons == kStyleYesNo ? kAnswerNo : kAnswerCancel;
  });
  // The outcome follows from the answer: an empty one is a cancel, another a choice. The failed
  // outcome is not played here.
  SetFileDialogRunner([this](const FileDialogRequest& request, QString* path) {
    dialog_requests_.append(request);
    *path = dialog_answer_;
    return dialog_answer_.isEmpty() ? FileDialogOutcome::kCancelled : FileDialogOutcome::kChosen;
  });
  // Built after the hooks, so a box shown while the window is being made would be logged as well.
  form_ = std::make_unique<Form1>();
  form_->show();
  // Focus, native drag events and geometry checks need a window that is really on the screen, so a
  // test does not begin before it is.
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void Form1Test::cleanup() {
  // The window goes first, while the hooks are still in place, and the folder holding its files
  // goes last. The hooks come out in between because their lambdas write to this object.
  form_.reset();
  SetMessageBoxPresenter({});
  SetFileDialogRunner({});
  dir_.reset();
}

void Form1Test::startsWithTraditionalCaptionsAndIdlePicture() {
  QCOMPARE(form_->Command1->text(), QStringLiteral("讀取文件"));
  QCOMPARE(form_->Command2->text(), QStringLiteral("保  存"));
  QCOMPARE(form_->Label8->caption(), QStringLiteral("傳"));
  QCOMPARE(form_->Label1->caption(), QStringLiteral("姓"));
  QVERIFY(form_->Label_title->caption().contains(QStringLiteral("三國志13PK")));
  QCOMPARE(form_->Label4->caption(), QStringLiteral("0"));
  QCOMPARE(form_->Label6->caption(), QStringLiteral("500"));
  QCOMPARE(form_->Label_Exit->caption(), QStringLiteral("EXIT"));
  QCOMPARE(form_->Label1->foreColor(), kSystemTooltipBackground);
  QCOMPARE(form_->Label4->foreColor(), kCyan);
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QVERIFY(!form_->Image1->pixmap().isNull());
  QCOMPARE(form_->Image1->pixmap().size(), QSize(100, 100));
  QVERIFY(form_->windowFlags() & Qt::WindowStaysOnTopHint);
  QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(form_->fields().NamePositions[10], 58);
  QCOMPARE(form_->Label1->buddy(), form_->Text1);
  QCOMPARE(form_->Label8->buddy(), form_->Text4);
  QCOMPARE(ShownTitle(*form_), form_->Label_title->caption());
  QCOMPARE(AccessibleName(form_->Image1), QStringLiteral("未保存"));
  QCOMPARE(AccessibleName(form_->Label4), QStringLiteral("0 / 500"));
}

void Form1Test::picturesAreTheCommittedFiles_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("picture");  // a BitmapId, or 0 for the window's icon
  QTest::newRow("idle") << QStringLiteral("bitmaps/101.bmp") << static_cast<int>(BitmapId::kIdle);
  QTest::newRow("saved") << QStringLiteral("bitmaps/102.bmp") << static_cast<int>(BitmapId::kSaved);
  QTest::newRow("window icon") << QStringLiteral("icons/s13pk-editor.png") << 0;
}

// The pictures built into the program are the files as Qt's image reader
// gives them, in the same pixel format.
void Form1Test::picturesAreTheCommittedFiles() {
  QFETCH(QString, file);
  QFETCH(int, picture);
  const QImage expected = QPixmap(QStringLiteral(S13PK_RESOURCES "/") + file).toImage();
  // Without this check a wrong path would go unnoticed if the built-in picture were missing too:
  // two null images compare equal.
  QVERIFY(!expected.isNull());
  const QPixmap built = picture != 0 ? LoadBitmapResource(static_cast<BitmapId>(picture))
                                     : form_->windowIcon().pixmap(expected.size());
  QCOMPARE(built.toImage(), expected);
}

void Form1Test::isLaidOutAt342By313WithRoundCorners() {
  QCOMPARE(form_->size(), QSize(342, 313));
  QCOMPARE(form_->grab().size(), QSize(342, 313));
  QCOMPARE(form_->Text4->geometry(), QRect(7, 155, 326, 118));
  // 190 of 255 is about 0.745. QCOMPARE allows doubles a tiny rounding difference.
  QCOMPARE(form_->windowOpacity(), 190.0 / 255.0);
  const QRegion mask = form_->mask();
  // Pixels count from 0, so the last ones of a 342 by 313 window are 341 and 312.
  for (const QPoint corner : {QPoint(0, 0), QPoint(341, 0), QPoint(0, 312), QPoint(341, 312)}) {
    QVERIFY2(!mask.contains(corner),
             qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
  }
  // The middle of the top edge and the centre must stay, and so must (7, 7): the rounding takes
  // off less than that much of the corner.
  QVERIFY(mask.contains(QPoint(171, 0)));
  QVERIFY(mask.contains(QPoint(171, 156)));
  QVERIFY(mask.contains(QPoint(7, 7)));
}

void Form1Test::keepsItsSize() {
  // What the window system is told: no size but this one.
  QCOMPARE(form_->windowHandle()->minimumSize(), QSize(342, 313));
  QCOMPARE(form_->windowHandle()->maximumSize(), QSize(342, 313));
  QVERIFY(form_->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
  // One side asks for more and the other for less, so both limits are tried: 400 must come back to
  // 342 and 300 go up to 313.
  form_->resize(400, 300);
  QCOMPARE(form_->size(), QSize(342, 313));
  QVERIFY(form_->Label4->geometry().bottom() < form_->height());
}

void Form1Test::qtTextsAreChinese() {
  for (QWidget* box : {static_cast<QWidget*>(form_->Text1), static_cast<QWidget*>(form_->Text4)}) {
    // createStandardContextMenu hands the menu to its caller, so the pointer here deletes it at
    // the end of each pass.
    std::unique_ptr<QMenu> menu(box == form_->Text1 ? form_->Text1->createStandardContextMenu()
                                                    : form_->Text4->createStandardContextMenu());
    QVERIFY(!menu->actions().isEmpty());
    for (const QAction* action : menu->actions()) {
      // A separator has no text to check.
      if (!action->isSeparator())
        QVERIFY2(HasChineseCharacter(action->text()), qPrintable(action->text()));
    }
  }
  QMessageBox box(QMessageBox::Critical, QString(), QString(),
                  QMessageBox::Ok | QMessageBox::Cancel);
  for (const QAbstractButton* button : box.buttons()) {
    QVERIFY2(HasChineseCharacter(button->text()), qPrintable(button->text()));
  }
#ifndef Q_OS_WIN  // Windows names file types itself, in its own language
  // The file dialog's Type column.
  const QString folder_type = QFileIconProvider().type(QFileInfo(QDir::tempPath()));
  QVERIFY2(HasChineseCharacter(folder_type), qPrintable(folder_type));
#endif
}

void Form1Test::readsEditsAndSavesAFile() {
  // The name has Chinese characters and a space, so the path must survive the way through the
  // dialog, the read and the save.
  const QString path = SampleCopy(QStringLiteral("我的 武将.s13pk"));
  ReadThroughDialog(path);
  ExpectSampleShown(path);
  QVERIFY(form_->Text4->toPlainText().contains(QLatin1Char('\n')));
  QCOMPARE(dialog_requests_.size(), 1);
  QCOMPARE(dialog_requests_[0].name_filters,
           QStringList{QStringLiteral("新武將文件 PK版(*.s13pk)")});
  QVERIFY(!dialog_requests_[0].save_mode);

  form_->Text1->setFocus();
  QTest::keyClick(form_->Text1, Qt::Key_Tab);
  Type(form_->Text2, QStringLiteral("子"));  // Tab selected all, so this replaces 云
  QCOMPARE(form_->Text2->text(), QStringLiteral("子"));
  form_->Command2->click();
  QVERIFY2(messages_.isEmpty(), qPrintable(FirstMessage()));
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);

  const Bytes after = testing::ReadBytes(QFile::encodeName(path).toStdString());
  QCOMPARE(after.size(), sample_.size());
  // Positions count from 1, as the file format's do here. 28 to 32 are the given name's five
  // bytes; outside them the saved file must equal the sample byte for byte.
  for (size_t position = 1; position <= after.size(); ++position) {
    if (position < 28 || position > 32) QCOMPARE(after[position - 1], sample_[position - 1]);
  }
  QCOMPARE(after[27], uint8_t{0xA4});  // 子 is A4 6C in Big5
  QCOMPARE(after[28], uint8_t{0x6C});
  // 子 takes positions 28 and 29, so 30 must hold the zero that ends the name.
  QCOMPARE(after[29], uint8_t{0x00});
}

void Form1Test::nameCheck_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("red");
  // A name holds four bytes: 诸葛 is 2 × 2 = 4 and fits, 诸葛亮 is 6 and does not, and a fifth ASCII
  // letter is one too many.
  QTest::newRow("two Chinese characters") << QStringLiteral("诸葛") << false;
  QTest::newRow("three Chinese characters") << QStringLiteral("诸葛亮") << true;
  QTest::newRow("four ASCII") << QStringLiteral("abcd") << false;
  QTest::newRow("five ASCII") << QStringLiteral("abcde") << true;
  QTest::newRow("euro signs: 3 bytes here, 6 in Big5") << QStringLiteral("€€€") << true;
  // A text that cannot be stored does not fit its field either.
  QTest::newRow("a character Big5 cannot store") << QStringLiteral("云😀") << true;
  // 并 is coloured as fitting, while 幷 and 坂 elsewhere have no code: what decides is whether the
  // converted character can be stored.
  QTest::newRow("a character stored in its next form") << QStringLiteral("并") << false;
  QTest::newRow("empty") << QString() << false;
}

void Form1Test::nameCheck() {
  QFETCH(QString, text);
  QFETCH(bool, red);
  // The three boxes get the same text, because the limit and the colours are the same for each
  // name.
  for (QLineEdit* box : {form_->Text1, form_->Text2, form_->Text3}) {
    box->setText(text);
  }
  for (CaptionLabel* caption : {form_->Label1, form_->Label2, form_->Label3}) {
    QCOMPARE(caption->foreColor(), red ? kRed : kSystemTooltipBackground);
  }
  // Typing back within the limit restores the colour.
  form_->Text1->setText(QStringLiteral("赵"));
  QCOMPARE(form_->Label1->foreColor(), kSystemTooltipBackground);
  form_->Text1->setFocus();
  form_->Text1->end(false);
  // 赵云子 is 6 bytes, so its caption turns red. One Backspace leaves 赵云, 4 bytes, and the colour
  // must come back without a save or a reload.
  Type(form_->Text1, QStringLiteral("云子"));
  QCOMPARE(form_->Label1->foreColor(), kRed);
  QTest::keyClick(form_->Text1, Qt::Key_Backspace);
  QCOMPARE(form_->Label1->foreColor(), kSystemTooltipBackground);
}

void Form1Test::biographyCounter_data() {
  QTest::addColumn<bool>("traditional");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("count");
  QTest::addColumn<bool>("red");
  // 250 × 2 = 500 bytes, exactly the limit, so the count is not red; one ASCII letter more makes
  // 501.
  QTest::newRow("250 Chinese characters")
      << false << Repeat(QStringLiteral("字"), 250) << "500" << false;
  QTest::newRow("one more ASCII") << false << Repeat(QStringLiteral("字"), 250) + "a"
                                  << "501" << true;
  QTest::newRow("two lines") << false << QStringLiteral("A\nB") << "3" << false;
  // A line break is the one byte it is stored as.
  QTest::newRow("500 bytes with line breaks")
      << false << Repeat(QStringLiteral("字字字字\n"), 55) + Repeat(QStringLiteral("x"), 5) << "500"
      << false;
  // Each piece is four characters of two bytes and a line break of one, so 9 bytes. 55 of them are
  // 495, and six letters bring 501; with five the row before stays at 500.
  QTest::newRow("501 bytes with line breaks")
      << false << Repeat(QStringLiteral("字字字字\n"), 55) + Repeat(QStringLiteral("x"), 6) << "501"
      << true;
  QTest::newRow("traditional view: 500 bytes with line breaks")
      << true << Repeat(QStringLiteral("龍龍龍龍\n"), 55) + Repeat(QStringLiteral("x"), 5) << "500"
      << false;
  // The number and the colour are separate answers: 6 bytes are far below 500, yet the count is
  // red, because 坂 cannot be stored.
  QTest::newRow("a character Big5 cannot store")
      << false << QStringLiteral("长坂坡") << "6" << true;
  QTest::newRow("a character stored in its next form")
      << false << QStringLiteral("并州") << "4" << false;
  // In the simplified view the number counts GBK bytes, one for a euro sign, but the colour
  // follows what the file will hold. 250 signs take 500 Big5 bytes and just fit; 251 show as 251
  // and are red, since they need 502.
  QTest::newRow("250 euro signs: 250 GBK bytes, but 500 in Big5")
      << false << Repeat(QStringLiteral("€"), 250) << "250" << false;
  QTest::newRow("251 euro signs: 502 bytes in Big5")
      << false << Repeat(QStringLiteral("€"), 251) << "251" << true;
  QTest::newRow("traditional view: 250 euro signs, 500 Big5 bytes")
      << true << Repeat(QStringLiteral("€"), 250) << "500" << false;
  // The same text as 251 above, but this view counts in Big5, so it shows 502.
  QTest::newRow("traditional view: 251 euro signs")
      << true << Repeat(QStringLiteral("€"), 251) << "502" << true;
  QTest::newRow("traditional view: 250 traditional characters")
      << true << Repeat(QStringLiteral("龍"), 250) << "500" << false;
  // 4999 × 2 = 9998, the largest even number below the point where the label stops counting and
  // shows 9999+.
  QTest::newRow("four digits") << false << Repeat(QStringLiteral("字"), 4999) << "9998" << true;
  QTest::newRow("a pasted book") << false << Repeat(QStringLiteral("字"), 200000) << "9999+"
                                 << true;
  // 9000 characters would still fit four digits, but they are 18000 bytes: the cut must go by
  // bytes.
  QTest::newRow("a pasted book of few characters, many bytes")
      << true << Repeat(QStringLiteral("龍"), 9000) << "9999+" << true;
}

void Form1Test::biographyCounter() {
  QFETCH(bool, traditional);
  QFETCH(QString, text);
  QFETCH(QString, count);
  QFETCH(bool, red);
  // The view is chosen first, so the text counts as typed in that view and is not converted by a
  // switch.
  if (traditional) form_->SetTextView(TextView::kTraditional);
  form_->Text4->setPlainText(text);
  QCOMPARE(form_->Label4->caption(), count);
  QCOMPARE(form_->Label4->foreColor(), red ? kRed : kCyan);
  QCOMPARE(AccessibleName(form_->Label4), count + QStringLiteral(" / 500"));
  // The whole count is seen, left of the slash.
  QVERIFY(form_->Label4->geometry().right() < form_->Label5->geometry().left());
  // Geometry alone would not show a number cut off at the label's edge, so the text's own width is
  // measured against the room inside the label.
  QVERIFY(form_->Label4->fontMetrics().horizontalAdvance(count) <=
          form_->Label4->contentsRect().width());
  QVERIFY(form_->Label4->geometry().left() >= 0);
}

void Form1Test::saveRefusals_data() {
  QTest::addColumn<QString>("surname");
  QTest::addColumn<bool>("read_first");
  QTest::addColumn<QString>("message");
  QTest::newRow("right after start") << QString() << false << QStringLiteral("請先讀取新武將文件");
  // No file is open here, yet the message is about the length: the texts are checked before the
  // lack of a file is. abcde is 5 bytes, one over the 4.
  QTest::newRow("too long before any read")
      << QStringLiteral("abcde") << false
      << QStringLiteral("超過規定字符，請檢查紅色部分\n\n「姓」：超出規定 1 個字節");
  // Three Chinese characters are 6 bytes, two over.
  QTest::newRow("too long after a read")
      << QStringLiteral("诸葛亮") << true
      << QStringLiteral("超過規定字符，請檢查紅色部分\n\n「姓」：超出規定 2 個字節");
}

void Form1Test::saveRefusals() {
  QFETCH(QString, surname);
  QFETCH(bool, read_first);
  QFETCH(QString, message);
  const QString path = SampleCopy();
  if (read_first) ReadThroughDialog(path);
  form_->Text1->setText(surname);
  form_->Command2->click();
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].prompt, message);
  QCOMPARE(messages_[0].title, QStringLiteral("錯誤"));
  // The surname tells the rows apart: it is empty just where the refusal is for want of a file,
  // and that box lacks the placement flag which the refusal of a long text has.
  QCOMPARE(messages_[0].style,
           surname.isEmpty() ? kStyleCritical : kStyleCritical + kStyleBesideOwner);
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QCOMPARE(testing::ReadBytes(path.toStdString()), sample_);
}

void Form1Test::refusalCoversNoCaption_data() {
  // The screen's edge the window is put at, per axis: -1 the left or top
  // one, 1 the right or bottom one, 0 centred.
  QTest::addColumn<QPoint>("edge");
  QTest::newRow("centred") << QPoint(0, 0);
  QTest::newRow("left edge") << QPoint(-1, 0);
  QTest::newRow("right edge") << QPoint(1, 0);
  QTest::newRow("top edge") << QPoint(0, -1);
  QTest::newRow("bottom edge") << QPoint(0, 1);
  QTest::newRow("top left corner") << QPoint(-1, -1);
  QTest::newRow("bottom right corner") << QPoint(1, 1);
}

// The refusal of a save is shown by the real message box where it covers
// none of the captions it points at, nor the counter, and lies on the
// screen: wherever the window is, at any scale (this test runs again at
// 1.5 times on a screen of 1280 by 800).
void Form1Test::refusalCoversNoCaption() {
  QFETCH(QPoint, edge);
  const QRect screen = form_->screen()->availableGeometry();
  const QSize size = form_->frameGeometry().size();
  const auto along = [](int edge, int low, int high, int length) {
    return edge < 0 ? low : edge > 0 ? high + 1 - length : (low + high + 1 - length) / 2;
  };
  form_->move(along(edge.x(), screen.left(), screen.right(), size.width()),
              along(edge.y(), screen.top(), screen.bottom(), size.height()));
  ReadSampleCopy();
  form_->Text1->setText(QStringLiteral("诸葛亮"));
  form_->Text2->setText(QStringLiteral("abcde"));
  form_->Text4->setPlainText(Repeat(QStringLiteral("长"), 251));
  SetMessageBoxPresenter({});
  QRect shown;
  QTimer poll;
  connect(&poll, &QTimer::timeout, form_.get(), [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (!box->isVisible()) return;
      shown = box->frameGeometry();
      box->done(0);
    }
  });
  poll.start(10);
  form_->Command2->click();
  poll.stop();
  QVERIFY(!shown.isNull());
  qInfo() << "DEBUGX" << screen << shown << form_->frameGeometry() << form_->devicePixelRatio();
  QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(shown.x())
                                                  .arg(shown.y())
                                                  .arg(shown.width())
                                                  .arg(shown.height())));
  for (const CaptionLabel* caption : {form_->Label1, form_->Label2, form_->Label3, form_->Label8,
                                      form_->Label4, form_->Label5, form_->Label6}) {
    const QRect at(caption->mapToGlobal(QPoint(0, 0)), caption->size());
    QVERIFY2(!shown.intersects(at), qPrintable(caption->objectName() + caption->text()));
  }
}

void Form1Test::aBoxWithoutRoomBesideTheOwnerGoesOverIt_data() {
  QTest::addColumn<QRect>("owner");
  QTest::addColumn<QSize>("box");
  QTest::addColumn<QPoint>("expected");
  QTest::addColumn<bool>("clear");
  // The window at 1.5 times on a screen of 800 by 600 (533 by 400), where
  // no side of it has room: the box goes over it, clear of the captions
  // (moved into the screen from right of the window, or from above it).
  const QRect window(95, 43, 342, 313);
  QTest::newRow("centred") << window << QSize(300, 150) << QPoint(233, 124) << true;
  QTest::newRow("at the right edge")
      << window.translated(96, 0) << QSize(250, 150) << QPoint(236, 0) << true;
  // No place is clear: the one that covers the least, 2 rows of 名 and 字.
  QTest::newRow("nowhere clear") << window.translated(96, 0) << QSize(300, 150) << QPoint(233, 124)
                                 << false;
}

// Where no side of the owner has room, the box lies over it, clear of the
// captions it points at; where nothing is clear, it covers the least of
// them, on the screen still.
void Form1Test::aBoxWithoutRoomBesideTheOwnerGoesOverIt() {
  QFETCH(QRect, owner);
  QFETCH(QSize, box);
  QFETCH(QPoint, expected);
  QFETCH(bool, clear);
  const QRect screen(0, 0, 533, 400);
  // 姓, 名 and 字 down the left, 傳 below them, the counter at the bottom.
  QList<QRect> captions = {QRect(32, 56, 12, 14), QRect(32, 87, 12, 14), QRect(48, 121, 12, 14),
                           QRect(14, 134, 12, 14), QRect(3, 280, 80, 14)};
  for (QRect& caption : captions) caption.translate(owner.topLeft());
  const QRect placed(PlaceClearOf(owner, box, screen, captions), box);
  QCOMPARE(placed.topLeft(), expected);
  QVERIFY(screen.contains(placed));
  QCOMPARE(std::none_of(captions.begin(), captions.end(),
                        [&](const QRect& caption) { return placed.intersects(caption); }),
           clear);
}

void Form1Test::failedReadKeepsTheOpenFile_data() {
  QTest::addColumn<bool>("by_drop");
  QTest::addColumn<bool>("missing");
  QTest::newRow("Read, not an officer file") << false << false;
  QTest::newRow("Read, a file that is gone") << false << true;
  QTest::newRow("a drop, not an officer file") << true << false;
}

// A read that fails, after 不保存 to the question about the edits, keeps the file that
// was open: its title, its fields, its edits; the next save goes into it,
// never into the file that failed.
void Form1Test::failedReadKeepsTheOpenFile() {
  QFETCH(bool, by_drop);
  QFETCH(bool, missing);
  const QString path = SampleCopy(QStringLiteral("guan_yu.s13pk"));
  ReadThroughDialog(path);
  form_->Text1->setText(QStringLiteral("张"));
  const QString title = ShownTitle(*form_);  // marked: the edit is kept
  QVERIFY(title.startsWith(QStringLiteral("guan_yu.s13pk* ")));
  const Bytes not_officer = testing::NotOfficerBytes();
  const QString bad = missing ? QString::fromStdString(dir_->Path("gone.s13pk"))
                              : MakeOfficerFile(QStringLiteral("bad.s13pk"), not_officer);
  answers_ = {kAnswerNo};
  if (by_drop) {
    QCOMPARE(DropFileOnWindow(form_.get(), QPoint(300, 300), bad, 0), Qt::CopyAction);
    QTRY_COMPARE(messages_.size(), 2);
  } else {
    ReadThroughDialog(bad);
  }
  QCOMPARE(messages_.size(), 2);  // the question, then why the read failed
  QCOMPARE(messages_[1].prompt,
           missing ? QStringLiteral("無法讀取文件：%1\n檔案或資料夾不存在").arg(Native(bad))
                   : QStringLiteral("這不是《三國志13》新武將文件！\n%1").arg(Native(bad)));
  QCOMPARE(form_->session().CurrentFilePath(), path);
  QCOMPARE(ShownTitle(*form_), title);
  QCOMPARE(form_->Text1->text(), QStringLiteral("张"));
  QCOMPARE(form_->Text2->text(), QStringLiteral("云"));

  form_->Command2->click();
  QCOMPARE(messages_.size(), 2);
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);
  QCOMPARE(testing::ReadBytes(path.toStdString())[22], uint8_t{0xB1});  // 張
  if (missing) {
    QVERIFY(!std::filesystem::exists(bad.toStdString()));
  } else {
    QCOMPARE(testing::ReadBytes(bad.toStdString()), not_officer);
  }
}

// A path too long for a line of the message keeps its start and its file's
// name, and loses what lies between: never cut within a name by wrapping.
void Form1Test::aLongPathIsShortenedInTheMiddle() {
  const std::string folder =
      "三国志13 威力加强版 新武将 第二批 蜀汉 五虎上将 及其部将与家眷 全部整理完毕的最终版本";
  // The long folder is nested in itself, so the path far exceeds a line. u8path reads the string
  // as UTF-8 on each platform; a plain narrow string would depend on the system's code page under
  // Windows.
  std::filesystem::create_directories(std::filesystem::u8path(dir_->Path(folder + "/" + folder)));
  const QString bad = QString::fromStdString(dir_->Path(folder + "/" + folder + "/坏文件.s13pk"));
  testing::WriteBytes(NativePath(bad), testing::NotOfficerBytes());
  form_->OpenFile(bad);
  QCOMPARE(messages_.size(), 1);
  const QStringList lines = messages_[0].prompt.split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 2);
  const QString shown = lines[1];
  QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));  // …
  QVERIFY2(shown.endsWith(QStringLiteral("坏文件.s13pk")), qPrintable(shown));
  // What stands before the ellipsis must be an unaltered beginning of the path, not a piece of its
  // middle.
  QVERIFY(Native(bad).startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
  // Characters differ in width, so the limit is in pixels, 420 at most, measured in the font that
  // message boxes use.
  QVERIFY(QFontMetrics(QApplication::font("QMessageBox")).horizontalAdvance(shown) <= 420);
}

void Form1Test::cancellingTheDialogKeepsTheFile() {
  const QString path = ReadSampleCopy();
  form_->Text1->setText(QStringLiteral("张"));
  answers_ = {kAnswerNo};                // 不保存: the dialog comes next
  ReadThroughDialog(QString());          // cancel
  QVERIFY(dialog_requests_.size() > 1);  // the dialog was shown, and cancelled
  // It started in the open file's folder, not the one the editor started in.
  QCOMPARE(QFileInfo(dialog_requests_.last().initial_dir).canonicalFilePath(),
           QFileInfo(path).canonicalPath());
  QCOMPARE(form_->session().CurrentFilePath(), path);
  QCOMPARE(form_->Text1->text(), QStringLiteral("张"));
  form_->Command2->click();
  QCOMPARE(messages_.size(), 1);  // the question alone
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);
  QCOMPARE(testing::ReadBytes(path.toStdString())[22], uint8_t{0xB1});  // 張
}

void Form1Test::unreadableAndUnwritableFilesAreReported() {
  const QString missing = QString::fromStdString(dir_->Path("missing.s13pk"));
  ReadThroughDialog(missing);
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].prompt, QStringLiteral("無法讀取文件：") + Native(missing) +
                                    QStringLiteral("\n檔案或資料夾不存在"));
  QVERIFY(form_->session().CurrentFilePath().isEmpty());
  QVERIFY(!std::filesystem::exists(missing.toStdString()));

  const QString path = ReadSampleCopy();
  std::filesystem::remove(path.toStdString());  // deleted behind the editor's back
  form_->Text1->setText(QStringLiteral("于"));
  form_->Command2->click();
  QCOMPARE(messages_.size(), 2);
  QCOMPARE(messages_[1].prompt, QStringLiteral("無法保存文件：") + Native(path) +
                                    QStringLiteral("\n檔案或資料夾不存在"));
  QCOMPARE(messages_[1].title, QStringLiteral("錯誤"));
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QVERIFY(!std::filesystem::exists(path.toStdString()));
}

void Form1Test::unencodableTextIsRefusedAndListed_data() {
  QTest::addColumn<bool>("traditional");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("listed");
  QTest::newRow("a variant") << false << QStringLiteral("长坂坡")
                             << QStringLiteral("坂（U+5742，可改用 阪）");
  QTest::newRow("a variant, traditional view")
      << true << QStringLiteral("長坂坡") << QStringLiteral("坂（U+5742，可改用 阪）");
  // Nothing is mapped in that view: a simplified character is kept as
  // typed, and what to type instead is its traditional form, no variant.
  QTest::newRow("simplified in the traditional view")
      << true << QStringLiteral("当阳")
      << QStringLiteral("当（U+5F53，可改用 當） 阳（U+9633，可改用 陽）");
}

void Form1Test::unencodableTextIsRefusedAndListed() {
  QFETCH(bool, traditional);
  QFETCH(QString, typed);
  QFETCH(QString, listed);
  const QString path = ReadSampleCopy();
  if (traditional) form_->SetTextView(TextView::kTraditional);
  form_->Text4->setFocus();
  form_->Text4->selectAll();
  Type(form_->Text4, typed);
  QCOMPARE(form_->Text4->toolTip(), QStringLiteral("以下字符無法存入遊戲文件：") + listed);
  form_->Command2->click();
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].prompt,
           QStringLiteral("有無法存入遊戲文件的字符，未保存，請檢查紅色部分\n\n"
                          "「傳」：以下字符無法存入遊戲文件：") +
               listed);
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QCOMPARE(testing::ReadBytes(path.toStdString()), sample_);
}

void Form1Test::failureReasonsAreChinese_data() {
  using Fault = testing::InstrumentedFileSystem::Fault;
  QTest::addColumn<QString>("file");  // sample, directory or pipe
  QTest::addColumn<int>("fault");
  QTest::addColumn<QString>("reason");
  QTest::newRow("reading a folder") << "directory" << int(Fault::kNone)
                                    << QStringLiteral("無法讀取文件：%1\n這是資料夾，不是檔案");
  QTest::newRow("reading a pipe") << "pipe" << int(Fault::kNone)
                                  << QStringLiteral("無法讀取文件：%1\n不是一般檔案");
  QTest::newRow("saving without permission")
      << "sample" << int(Fault::kOpenForWriting) << QStringLiteral("無法保存文件：%1\n沒有權限");
  QTest::newRow("saving to a full disk, after the first run")
      << "sample" << int(Fault::kSecondWrite)
      << QStringLiteral("無法保存文件：%1\n磁碟已滿；檔案的第 23-27 位元組已經寫入");
  QTest::newRow("sync fails")
      << "sample" << int(Fault::kSync)
      << QStringLiteral(
             "無法保存文件：%1\n磁碟讀寫出錯（輸入/輸出錯誤）；儲存的文字可能沒有全部寫進磁碟");
}

void Form1Test::failureReasonsAreChinese() {
  QFETCH(QString, file);
  QFETCH(int, fault);
  QFETCH(QString, reason);
  // The form holds on to this file system, so it is declared first and destroyed after the form.
  // The fault travels through the data table as an int and is turned back here.
  testing::InstrumentedFileSystem files(static_cast<testing::InstrumentedFileSystem::Fault>(fault));
  Form1 form(nullptr, files);
  QString path;
  if (file == QStringLiteral("sample")) {
    path = SampleCopy();
  } else if (file == QStringLiteral("directory")) {
    path = QString::fromStdString(dir_->Path("folder.s13pk"));
    std::filesystem::create_directory(path.toStdString());
  } else {
#ifdef _WIN32
    path = QStringLiteral("NUL");  // a device: Windows keeps no FIFOs among its files
#else
    path = QString::fromStdString(dir_->Path("pipe.s13pk"));
    QCOMPARE(::mkfifo(path.toStdString().c_str(), 0600), 0);
#endif
  }
  form.OpenFile(path);
  if (file == QStringLiteral("sample")) {
    QVERIFY(messages_.isEmpty());
    // Two fields apart, so the save takes two writes.
    form.Text1->setText(QStringLiteral("张"));
    form.Text3->setText(QStringLiteral("翼德"));
    form.Command2->click();
  }
  QCOMPARE(messages_.size(), 1);
  // The data row leaves %1 open because the path lies in a temporary folder with a new name for
  // each test.
  QCOMPARE(messages_[0].prompt, reason.arg(Native(path)));
  QCOMPARE(form.statusPicture(), StatusPicture::kIdle);
}

void Form1Test::failureReasonText_data() {
  QTest::addColumn<int>("system_error");
  QTest::addColumn<QString>("reason");
  QTest::addColumn<bool>("nothing_written");
  QTest::addColumn<bool>("write_took_nothing");
  QTest::addColumn<QString>("shown");
  QTest::newRow("read-only file system") << EROFS << "cannot open: Read-only file system" << false
                                         << false << QStringLiteral("磁碟是唯讀的");
#ifdef EDQUOT
  QTest::newRow("over quota, no byte written")
      << EDQUOT << "write failed: Disk quota exceeded; no byte of the file was changed" << true
      << false << QStringLiteral("磁碟配額已用完；檔案沒有被改動");
#endif
  QTest::newRow("a write that took no byte, with no error code")
      << 0 << "write failed: the disk took no bytes; no byte of the file was changed" << true
      << true << QStringLiteral("磁碟沒有寫入任何位元組；檔案沒有被改動");
  // Not the core's English sentence: the system's own reason, as s13pk
  // gives it.
  QTest::newRow("a cause the catalogues do not word is the system's")
      << ELOOP << "cannot open: Too many levels of symbolic links" << false << false
      << QString::fromStdString(SystemErrorText(ELOOP));
}

void Form1Test::failureReasonText() {
  QFETCH(int, system_error);
  QFETCH(QString, reason);
  QFETCH(bool, nothing_written);
  QFETCH(bool, write_took_nothing);
  QFETCH(QString, shown);
  FileAccessError access;
  access.system_error = system_error;
  if (nothing_written) access.written_before_failure.emplace();
  access.write_took_nothing = write_took_nothing;
  QCOMPARE(FailureReasonText(Error{access, reason.toStdString()}), shown);
}

// A save that another program disturbed is worded from what it did, the
// sizes included, and the core's English reason never shows.
void Form1Test::disturbedSaveReasonText_data() {
  QTest::addColumn<int>("disturbance");
  QTest::addColumn<QString>("said");
  QTest::newRow("removed or renamed") << int(Disturbance::kRemoved) << QStringLiteral("刪除或更名");
  QTest::newRow("replaced") << int(Disturbance::kReplaced) << QStringLiteral("取代了該檔案");
  QTest::newRow("resized") << int(Disturbance::kResized)
                           << QStringLiteral("原為 576 位元組，後為 1048576 位元組");
  QTest::newRow("rewritten") << int(Disturbance::kRewritten) << QStringLiteral("改動了該檔案");
}

void Form1Test::disturbedSaveReasonText() {
  QFETCH(int, disturbance);
  QFETCH(QString, said);
  FileAccessError disturbed;
  disturbed.disturbance = static_cast<Disturbance>(disturbance);
  disturbed.size_when_locked = 576;
  disturbed.size_after_writes = 1 << 20;
  const Error error{disturbed, "another program did something while it was being saved"};
  const QString shown = FailureReasonText(error);
  QVERIFY2(shown.contains(said), qPrintable(shown));
  QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(shown));
  // The window and s13pk word it alike: the window once said the resized
  // file's 「保存時，另一個程式改變了文件的大小」 where s13pk said
  // 「儲存時另一個程式改變了該檔案的大小」.
  QCOMPARE(shown, QString::fromStdString(ErrorText(error)));
}

void Form1Test::savedPictureLastsUntilTheNextEdit() {
  ReadThroughDialog(SampleCopy());
  // Nothing was edited, yet the save counts as done and shows the picture.
  form_->Command2->click();
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);
  // The two pictures differ in size, 64 and 100 pixels a side, so the label must take on the new
  // picture's size with each change.
  QCOMPARE(form_->Image1->pixmap().size(), QSize(64, 64));
  form_->Text3->setFocus();
  form_->Text3->end(false);
  Type(form_->Text3, QStringLiteral("x"));
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QCOMPARE(form_->Image1->pixmap().size(), QSize(100, 100));
}

void Form1Test::keyboardFocusSelectsANameOnly_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("to");
  QTest::newRow("Tab into the given name") << "Text1" << int(Qt::NoModifier) << "Text2";
  QTest::newRow("Tab into the biography") << "Text3" << int(Qt::NoModifier) << "Text4";
  QTest::newRow("Shift+Tab into the courtesy name") << "Text4" << int(Qt::ShiftModifier) << "Text3";
  QTest::newRow("Shift+Tab into the biography") << "Command1" << int(Qt::ShiftModifier) << "Text4";
}

// A name is selected for retyping; the biography keeps its cursor and
// selects nothing, so one keystroke cannot replace all of it.
void Form1Test::keyboardFocusSelectsANameOnly() {
  QFETCH(QString, from);
  QFETCH(int, modifiers);
  QFETCH(QString, to);
  ReadThroughDialog(SampleCopy());
  QTextCursor biography_cursor = form_->Text4->textCursor();
  biography_cursor.setPosition(5);
  // textCursor() gives a copy, so the moved cursor must be set back. Position 5 is neither the
  // start nor the end, and a focus change that reset the cursor would show.
  form_->Text4->setTextCursor(biography_cursor);
  Control(from)->setFocus();
  QTest::keyClick(Control(from), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
  QWidget* target = Control(to);
  QVERIFY(target->hasFocus());
  // The type of the box reached picks the check: a name box must have its whole text selected, the
  // biography nothing.
  if (auto* line = qobject_cast<QLineEdit*>(target)) {
    QCOMPARE(line->selectedText(), line->text());
  } else {
    const QTextCursor cursor = form_->Text4->textCursor();
    QVERIFY(!cursor.hasSelection());
    QCOMPARE(cursor.position(), 5);
  }
}

void Form1Test::clickPlacesTheCursor_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("position");
  QTest::newRow("between the characters of the courtesy name") << "Text3" << 1;
  QTest::newRow("inside the biography") << "Text4" << 3;
}

void Form1Test::clickPlacesTheCursor() {
  QFETCH(QString, box);
  QFETCH(int, position);
  ReadThroughDialog(SampleCopy());
  // The focus starts elsewhere, so the click has to bring it and place the cursor at the same
  // time. That is where selecting on focus could undo the click.
  form_->Command1->setFocus();
  if (box == QStringLiteral("Text3")) {
    QPoint at(0, form_->Text3->height() / 2);
    // Walks right a pixel at a time until the box itself gives the wanted position, so the test
    // does not depend on the font's widths. The box's width bounds the walk.
    while (at.x() < form_->Text3->width() && form_->Text3->cursorPositionAt(at) < position) {
      at.rx()++;
    }
    QTest::mouseClick(form_->Text3, Qt::LeftButton, Qt::NoModifier, at);
    // Lets work queued by the click or the focus change run first, so a late selection would be
    // caught by the checks below.
    QCoreApplication::processEvents();
    QVERIFY(form_->Text3->hasFocus());
    QVERIFY(!form_->Text3->hasSelectedText());
    QCOMPARE(form_->Text3->cursorPosition(), position);
  } else {
    QTextCursor cursor(form_->Text4->document());
    cursor.setPosition(position);
    // cursorRect is in the viewport's coordinates, so the click goes to the viewport and not to
    // Text4 itself.
    const QPoint at = form_->Text4->cursorRect(cursor).center();
    QTest::mouseClick(form_->Text4->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    QVERIFY(form_->Text4->hasFocus());
    QVERIFY(!form_->Text4->textCursor().hasSelection());
    QCOMPARE(form_->Text4->textCursor().position(), position);
  }
}

void Form1Test::tabLeavesTheBiographyAsItWas() {
  const QString path = ReadSampleCopy();
  const QString biography = form_->Text4->toPlainText();
  form_->Text1->setFocus();
  // Four presses lead over Text2, Text3 and Text4 to Command1. The fourth is pressed in the
  // biography, which must pass the focus on instead of typing a tab.
  for (int press = 0; press < 4; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(QApplication::focusWidget(), form_->Command1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), form_->Text4);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), form_->Text3);
  QCOMPARE(form_->Text4->toPlainText(), biography);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  QVERIFY(messages_.isEmpty());
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);
  // The file must equal the sample: a tab typed into the biography on the way would have been
  // saved here.
  QCOMPARE(testing::ReadBytes(path.toStdString()), sample_);
}

// Tab goes through the fields, the buttons and the captions that act, and
// the control it reaches is marked, plainly, while it has the focus.
void Form1Test::tabReachesEveryControlAndMarksItsFocus() {
  ReadThroughDialog(SampleCopy());
  const QStringList order = {"Text1",    "Text2",    "Text3",      "Text4",
                             "Command1", "Command2", "Label_View", "Label_Exit"};
  form_->Text1->setFocus(Qt::TabFocusReason);
  // One round more than there are controls: with eight, i = 8 gives index 0, so the last round
  // checks that Tab comes back to the surname.
  for (qsizetype i = 0; i <= order.size(); ++i) {
    QWidget* control = Control(order[i % order.size()]);
    QCOMPARE(QApplication::focusWidget(), control);
    QVERIFY2(Shows(control, FocusMarkColor()), qPrintable(order[i % order.size()]));
    QTest::keyClick(control, Qt::Key_Tab);
    // The mark must go as the focus leaves, or two controls would look focused.
    QVERIFY2(!Shows(control, FocusMarkColor()), qPrintable(order[i % order.size()]));
  }
}

void Form1Test::enterPressesTheFocusedControl_data() {
  OneColumnTable<QString>("control", {{"读取文件", "Command1"},
                                      {"保  存", "Command2"},
                                      {"繁體", "Label_View"},
                                      {"EXIT", "Label_Exit"}});
}

void Form1Test::enterPressesTheFocusedControl() {
  QFETCH(QString, control);
  int exits = 0;
  form_->SetExitAction([&] { ++exits; });
  ReadThroughDialog(SampleCopy());
  QWidget* pressed = Control(control);
  pressed->setFocus(Qt::TabFocusReason);
  QTest::keyClick(pressed, Qt::Key_Return);
  QTest::qWait(300);  // a button's press shows for a moment before it acts
  // The read at the start accounts for one request, so pressing the read button makes two.
  // dialog_answer_ still holds the path, and the second dialog chooses the same file. The four
  // effects are checked on each row, so Enter reaching a neighbouring control would show.
  QCOMPARE(dialog_requests_.size(), control == "Command1" ? 2 : 1);
  QCOMPARE(form_->statusPicture(),
           control == "Command2" ? StatusPicture::kSaved : StatusPicture::kIdle);
  QCOMPARE(form_->textView(),
           control == "Label_View" ? TextView::kTraditional : TextView::kSimplified);
  QCOMPARE(exits, control == "Label_Exit" ? 1 : 0);
}

// A selection left in a box that lost the focus is not shown: the box looks
// as it would with nothing selected.
void Form1Test::aBoxWithoutFocusShowsNoSelection() {
  ReadThroughDialog(SampleCopy());
  form_->Text1->setFocus();
  const QImage unselected = form_->Text4->viewport()->grab().toImage();
  form_->Text4->setFocus();
  form_->Text4->selectAll();
  // Shows first that a selection does alter the picture while the box has the focus. Otherwise the
  // equality at the end would hold even if selections were not painted at all.
  QVERIFY(form_->Text4->viewport()->grab().toImage() != unselected);
  form_->Text1->setFocus();
  // The selection must still exist when it is out of sight: the test is about painting it, not
  // about clearing it.
  QVERIFY(form_->Text4->textCursor().hasSelection());
  QCOMPARE(form_->Text4->viewport()->grab().toImage(), unselected);
}

void Form1Test::tooltipShowsWhatTheGameWillShow() {
  form_->Text1->setText(QStringLiteral("于"));
  QCOMPARE(form_->Text1->toolTip(), QStringLiteral("于"));
  form_->Text2->setText(QStringLiteral("于"));
  QCOMPARE(form_->Text2->toolTip(), QStringLiteral("於"));
  form_->Text4->setPlainText(QStringLiteral("赵云\n子龙"));
  QCOMPARE(form_->Text4->toolTip(), QStringLiteral("趙雲\n子龍"));
  // The biography is stored with the officer's names: a name typed anew
  // re-checks it.
  form_->Text2->setText(QStringLiteral("云"));
  form_->Text4->setPlainText(QStringLiteral("，云身抱弱子"));
  QCOMPARE(form_->Text4->toolTip(), QStringLiteral("，雲身抱弱子"));
  form_->Text2->setText(QStringLiteral("龙"));
  QVERIFY(form_->Text4->toolTip() != QStringLiteral("，雲身抱弱子"));
  form_->Text2->setText(QStringLiteral("云"));
  QCOMPARE(form_->Text4->toolTip(), QStringLiteral("，雲身抱弱子"));
  form_->Text3->setText(QStringLiteral("长坂"));
  QCOMPARE(form_->Text3->toolTip(),
           QStringLiteral("以下字符無法存入遊戲文件：坂（U+5742，可改用 阪）"));
  form_->Text1->setText(QStringLiteral("诸葛亮"));
  QCOMPARE(form_->Text1->toolTip(), QStringLiteral("超出規定 2 個字節"));
  form_->Text4->setPlainText(Repeat(QStringLiteral("字"), 20000));
  QCOMPARE(form_->Text4->toolTip(), QStringLiteral("超出規定至少 9500 個字節"));
}

void Form1Test::fileDroppedOnAnyControlIsRead_data() {
  QTest::addColumn<QString>("control");
  // The viewport and the scroll bar are rows of their own because a text box handles drags on them
  // apart from the box around them.
  for (const char* control : {"Text1", "Text3", "Text4.viewport", "Text4.scrollbar", "Command1",
                              "Image1", "Label_title", "Label4", "Label_Move"}) {
    QTest::newRow(control) << control;
  }
}

void Form1Test::fileDroppedOnAnyControlIsRead() {
  QFETCH(QString, control);
  // Old text is put in first, so a field that the read left alone would still show 旧. No file is
  // open, so this text raises no question about discarding it.
  for (QLineEdit* box : {form_->Text1, form_->Text2, form_->Text3})
    box->setText(QStringLiteral("旧"));
  form_->Text4->setPlainText(QStringLiteral("旧"));
  const QString path = SampleCopy();
  QWidget* target = Control(control);
  // A copy: taken as a move, the program it came from would delete the file.
  QCOMPARE(
      DropFileOnWindow(form_.get(), target->mapTo(form_.get(), target->rect().center()), path, 0),
      Qt::CopyAction);
  ExpectSampleShown(path);
  QVERIFY(!form_->Text4->toPlainText().contains(QStringLiteral("旧")));
  // A text box that handled the drop itself would insert the file's address as text.
  QVERIFY(!form_->Text4->toPlainText().contains(QStringLiteral("file:")));
  QVERIFY(messages_.isEmpty());
}

// A file held over the biography right after a click into it, then dropped:
// the biography must not take the drag for one of its own text (its
// scrolling would fake mouse moves that start such a drag, and the next
// click would drop the biography into another field).
void Form1Test::fileHeldOverTheClickedBiographyStartsNoDrag() {
  ReadThroughDialog(SampleCopy());
  const QString surname = form_->Text1->text();
  const QString biography = form_->Text4->toPlainText();
  QWidget* viewport = form_->Text4->viewport();
  TimerTicks scrolling_ticks(form_->Text4);
  const QPoint inside(40, 10);
  form_->Text4->selectAll();  // as Tab leaves it, and as a click used to
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, inside);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, inside);
  // The pointer is where the file is held, away from the click.
  const QPoint held = inside + QPoint(60, 40);
  // The real pointer is moved as well, because scrolling for a drag goes by where the pointer is
  // and not by the events sent.
  QCursor::setPos(viewport->mapToGlobal(held));
  // The second file has the same contents as the first, so the surname and biography noted above
  // must still match after it has been read.
  const QString other = SampleCopy(QStringLiteral("other.s13pk"));
  QCOMPARE(DropFileOnWindow(form_.get(), viewport->mapTo(form_.get(), held), other, 400),
           Qt::CopyAction);
  QCOMPARE(form_->session().CurrentFilePath(), other);
  QTest::qWait(300);  // anything left running would act now
  // Where a stray drag is still running, this click would drop its text into the surname; the
  // checks below then fail.
  QTest::mouseClick(form_->Text1, Qt::LeftButton);
  QCOMPARE(scrolling_ticks.count, 0);
  QCOMPARE(form_->Text1->text(), surname);
  QCOMPARE(form_->Text4->toPlainText(), biography);
}

void Form1Test::backgroundDragMovesWithAnyButton() {
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    // Taken anew for each button, since the pass before has already moved the window.
    const QPoint start = form_->pos();
    QWidget* background = form_->Label_Move;
    const QPoint inside(300, 300);
    QTest::mousePress(background, button, Qt::NoModifier, inside);
    // The point within the widget stays as it was at the press, and the global point moves by (30,
    // 20): the distance must come from screen coordinates. A move event has no button of its own
    // and names the held one in its buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(inside),
                     background->mapToGlobal(QPointF(inside + QPoint(30, 20))), Qt::NoButton,
                     button, Qt::NoModifier);
    QApplication::sendEvent(background, &move);
    QTest::mouseRelease(background, button, Qt::NoModifier, inside);
    QCOMPARE(form_->pos(), start + QPoint(30, 20));
  }
}

namespace {

// A background drag whose window system takes the move, or refuses it,
// and counts how often it was asked.
class CountedDrag : public BackgroundDrag {
 public:
  CountedDrag(QWidget* window, bool system_takes)
      : BackgroundDrag(window), system_takes_(system_takes) {}
  int asked = 0;

 protected:
  bool StartSystemMove() override {
    ++asked;
    return system_takes_;
  }

 private:
  bool system_takes_;
};

// A mouse move over widget to at, with buttons held.
void MoveMouse(QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                   buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

}  // namespace

void Form1Test::backgroundMoveStartsOnlyOnceTheMouseMoves_data() {
  QTest::addColumn<QPoint>("moved");
  QTest::addColumn<bool>("system_takes");
  QTest::addColumn<int>("asked");
  QTest::addColumn<QPoint>("window_moved");
  const int far = QGuiApplication::styleHints()->startDragDistance() + 20;
  QTest::newRow("a click") << QPoint() << true << 0 << QPoint();
  QTest::newRow("a tremble") << QPoint(1, 1) << true << 0 << QPoint();
  // Caught up with the mouse before the system takes the move over.
  QTest::newRow("a drag, the system moving") << QPoint(far, 5) << true << 1 << QPoint(far, 5);
  QTest::newRow("a drag, moved here") << QPoint(far, 5) << false << 1 << QPoint(far, 5);
}

// The window system is asked to move the window only while the left button
// is held and the mouse has moved: asked at the press, it began its move
// after a quick click had ended, and the window followed the pointer.
void Form1Test::backgroundMoveStartsOnlyOnceTheMouseMoves() {
  QFETCH(QPoint, moved);
  QFETCH(bool, system_takes);
  QFETCH(int, asked);
  QFETCH(QPoint, window_moved);
  QWidget window;
  window.resize(200, 100);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* background = new QWidget(&window);
  background->setGeometry(window.rect());
  background->show();
  auto* drag = new CountedDrag(&window, system_takes);
  background->installEventFilter(drag);
  const QPoint start = window.pos();
  const QPoint inside(50, 50);

  QTest::mousePress(background, Qt::LeftButton, Qt::NoModifier, inside);
  if (!moved.isNull()) MoveMouse(background, inside + moved, Qt::LeftButton);
  QTest::mouseRelease(background, Qt::LeftButton, Qt::NoModifier, inside + moved);
  // Once the button is up the mouse moves nothing.
  MoveMouse(background, inside + QPoint(80, 40), Qt::NoButton);

  QCOMPARE(drag->asked, asked);
  QCOMPARE(window.pos(), start + window_moved);
}

void Form1Test::exitEndsTheProgram_data() {
  OneColumnTable<QString>(
      "how",
      {{"EXIT clicked", "EXIT"}, {"Ctrl+Q", "Ctrl+Q"}, {"the window manager's close", "close"}});
}

// With nothing unsaved the window closes at once, asking nothing.
void Form1Test::exitEndsTheProgram() {
  QFETCH(QString, how);
  ReadThroughDialog(SampleCopy());
  // The first text is an edit and the second takes it back. What counts is whether the texts
  // differ from those read, not whether they were touched.
  form_->Text1->setText(QStringLiteral("张"));
  form_->Text1->setText(QStringLiteral("赵"));  // typed back: nothing to save
  QVERIFY(CloseWindow(how));
  QVERIFY(messages_.isEmpty());
  QVERIFY(!form_->isVisible());
}

void Form1Test::closingWithUnsavedEditsAsks_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("surname");  // typed before closing
  QTest::addColumn<bool>("closes");
  QTest::addColumn<bool>("saved");
  QTest::newRow("EXIT, 保存") << "EXIT" << kAnswerYes << "张" << true << true;
  QTest::newRow("Ctrl+Q, 不保存") << "Ctrl+Q" << kAnswerNo << "张" << true << false;
  QTest::newRow("Ctrl+Q, 取消") << "Ctrl+Q" << kAnswerCancel << "张" << false << false;
  QTest::newRow("window manager, 取消") << "close" << kAnswerCancel << "张" << false << false;
  QTest::newRow("window manager, 保存") << "close" << kAnswerYes << "张" << true << true;
  // The save is refused, so the window stays with the edit.
  QTest::newRow("保存 a text too long") << "EXIT" << kAnswerYes << "诸葛亮" << false << false;
}

void Form1Test::closingWithUnsavedEditsAsks() {
  QFETCH(QString, how);
  QFETCH(int, answer);
  QFETCH(QString, surname);
  QFETCH(bool, closes);
  QFETCH(bool, saved);
  const QString path = ReadSampleCopy();
  form_->Text1->setText(surname);
  answers_ = {answer};
  QCOMPARE(CloseWindow(how), closes);
  QCOMPARE(form_->isVisible(), !closes);
  // The number is not fixed at one: where the text is too long, the refusal follows the question
  // as a second message.
  QVERIFY(!messages_.isEmpty());
  QCOMPARE(messages_[0].style, kStyleYesNoCancel + kStyleQuestion);
  QVERIFY2(messages_[0].prompt.contains(QStringLiteral("「姓」")), qPrintable(messages_[0].prompt));
  // B1 begins 張, what 张 is stored as. Where nothing is saved, position 23 must keep the sample's
  // own byte.
  QCOMPARE(testing::ReadBytes(path.toStdString())[22], saved ? uint8_t{0xB1} : sample_[22]);
  if (!closes) QCOMPARE(form_->Text1->text(), surname);
}

namespace {

// The sample's bytes at the 1-based position, as many as given.
void PutBytes(Bytes& file, size_t position, std::initializer_list<uint8_t> bytes) {
  // Overwrites in place and does not lengthen the file, so the run must lie within it. Position 23
  // is index 22.
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(position - 1));
}

// What another program does after the read: puts bytes at 1-based
// positions of the file. Returns what the file then holds.
Bytes ChangeOnDisk(const QString& path, std::initializer_list<std::pair<size_t, Bytes>> changes) {
  Bytes changed = testing::ReadBytes(path.toStdString());
  for (const auto& [position, bytes] : changes) {
    std::copy(bytes.begin(), bytes.end(),
              changed.begin() + static_cast<std::ptrdiff_t>(position - 1));
  }
  // The changes are gathered in memory and written at once, with the file's length unchanged. The
  // bytes returned are the starting point for what a test expects after its own save.
  testing::WriteBytes(path.toStdString(), changed);
  return changed;
}

// The file's bytes outside the field that starts at first and spans size.
Bytes OutsideField(Bytes file, size_t first, size_t size) {
  // The file is a copy, so the caller's stays whole. For first 28 and size 5 the indices 27 to 31
  // go; two files compared this way may differ in that field and nowhere else.
  file.erase(file.begin() + static_cast<std::ptrdiff_t>(first - 1),
             file.begin() + static_cast<std::ptrdiff_t>(first - 1 + size));
  return file;
}

}  // namespace

void Form1Test::traditionalViewShowsTheStoredText_data() {
  OneColumnTable<bool>("from_the_start", {{"chosen before the read, as --traditional does", true},
                                          {"switched to by its caption after the read", false}});
}

void Form1Test::traditionalViewShowsTheStoredText() {
  QFETCH(bool, from_the_start);
  // The caption names the view a click leads to, not the one shown: 繁體 while the texts are
  // simplified, 簡體 afterwards.
  QCOMPARE(form_->Label_View->caption(), QStringLiteral("繁體"));
  if (from_the_start) form_->SetTextView(TextView::kTraditional);
  ReadThroughDialog(SampleCopy());
  if (!from_the_start) QTest::mouseClick(form_->Label_View, Qt::LeftButton);
  QCOMPARE(form_->textView(), TextView::kTraditional);
  QCOMPARE(form_->Label_View->caption(), QStringLiteral("簡體"));
  QCOMPARE(form_->Text1->text(), QStringLiteral("趙"));
  QCOMPARE(form_->Text2->text(), QStringLiteral("雲"));
  QCOMPARE(form_->Text3->text(), QStringLiteral("子龍"));
  QVERIFY(form_->Text4->toPlainText().startsWith(QStringLiteral("常山真定人。身長八尺")));
  QVERIFY(form_->Text4->toPlainText().contains(QStringLiteral("後歸劉備")));
  QCOMPARE(form_->Label4->caption(), QStringLiteral("155"));  // three line breaks of one byte
  QCOMPARE(form_->Label1->foreColor(), kSystemTooltipBackground);
  QVERIFY(messages_.isEmpty());

  QTest::mouseClick(form_->Label_View, Qt::LeftButton);
  QCOMPARE(form_->textView(), TextView::kSimplified);
  QCOMPARE(form_->Text1->text(), QStringLiteral("赵"));
  // The way back is a conversion as well: 後歸劉備 must show as 后归刘备 again.
  QVERIFY(form_->Text4->toPlainText().contains(QStringLiteral("后归刘备")));
}

void Form1Test::typedTextIsStoredAsTheViewSays_data() {
  QTest::addColumn<bool>("traditional");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<Bytes>("stored");  // at the field's first position
  // The two rows store the same typed character differently: A9 F3 is 於 and A4 5F is 于. The zero
  // at the end of each value is the terminator, so a leftover byte right after the character would
  // be noticed.
  QTest::newRow("simplified: a given name 于 maps to 於")
      << false << "Text2" << QStringLiteral("于") << Bytes{0xA9, 0xF3, 0x00};
  QTest::newRow("simplified: a surname keeps 于")
      << false << "Text1" << QStringLiteral("于") << Bytes{0xA4, 0x5F, 0x00};
  QTest::newRow("traditional: 于 is stored as typed")
      << true << "Text2" << QStringLiteral("于") << Bytes{0xA4, 0x5F, 0x00};
  QTest::newRow("traditional: 後 as typed")
      << true << "Text3" << QStringLiteral("後") << Bytes{0xAB, 0xE1, 0x00};
  QTest::newRow("traditional: 后 as typed, not made 後")
      << true << "Text3" << QStringLiteral("后") << Bytes{0xA6, 0x5A, 0x00};
}

void Form1Test::typedTextIsStoredAsTheViewSays() {
  QFETCH(bool, traditional);
  QFETCH(QString, box);
  QFETCH(QString, typed);
  QFETCH(Bytes, stored);
  const QString path = SampleCopy();
  if (traditional) form_->SetTextView(TextView::kTraditional);
  ReadThroughDialog(path);
  // The cast holds because the data rows name just Text1, Text2 and Text3, all line edits.
  auto* line = static_cast<QLineEdit*>(Control(box));
  line->setFocus();
  line->selectAll();
  Type(line, typed);
  QTest::keyClick(line, Qt::Key_S, Qt::ControlModifier);
  QVERIFY2(messages_.isEmpty(), qPrintable(FirstMessage()));
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);

  // FieldStart gives a position counted from 1, hence the - 1 wherever it is turned into an index.
  const size_t first = testing::FieldStart(box == "Text1"   ? FieldId::kSurname
                                           : box == "Text2" ? FieldId::kGivenName
                                                            : FieldId::kCourtesyName);
  const Bytes after = testing::ReadBytes(path.toStdString());
  QCOMPARE(Bytes(after.begin() + first - 1, after.begin() + first - 1 + stored.size()), stored);
  // The five bytes of the edited name are cut out of both files, and what is left must be the
  // same.
  QCOMPARE(OutsideField(after, first, 5), OutsideField(sample_, first, 5));
}

void Form1Test::switchingViewsKeepsEdits() {
  const QString path = ReadSampleCopy();
  form_->Command2->click();  // nothing edited: saved, and no byte changed
  // The picture is a probe for the next step: it turns idle on an edit, so it staying shows that a
  // switch of view is not taken for one.
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);
  QTest::mouseClick(form_->Label_View, Qt::LeftButton);
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);  // switching is no edit
  QTest::mouseClick(form_->Label_View, Qt::LeftButton);

  form_->Text1->setText(QStringLiteral("张"));
  form_->Text3->setText(QStringLiteral("长坂"));  // 坂 has no Big5 code: kept as typed
  // A NUL fits into a QString but not into a field. The text also holds 长, which a conversion
  // would turn into 長, so finding it unchanged after the switch shows the field was left alone as
  // a whole.
  const QString with_nul =
      QStringLiteral("云") + QChar(0) + QStringLiteral("长");  // refused by a save
  form_->Text2->setText(with_nul);
  QCOMPARE(form_->Text2->text(), with_nul);
  form_->Text4->setPlainText(form_->Text4->toPlainText() + QStringLiteral("\n头发"));
  QTest::mouseClick(form_->Label_View, Qt::LeftButton);
  QCOMPARE(form_->Text1->text(), QStringLiteral("張"));
  QCOMPARE(form_->Text2->text(), with_nul);
  // A character without a code does not stop the rest: 长 becomes 長 while 坂 stays.
  QCOMPARE(form_->Text3->text(), QStringLiteral("長坂"));
  QVERIFY(form_->Text4->toPlainText().endsWith(QStringLiteral("\n頭髮")));
  QCOMPARE(form_->Label3->foreColor(), kRed);  // 坂 still cannot be stored
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);

  QTest::mouseClick(form_->Label_View, Qt::LeftButton);
  // Back in the first view the fields must show what was typed, with nothing lost in two
  // conversions.
  QCOMPARE(form_->Text1->text(), QStringLiteral("张"));
  QCOMPARE(form_->Text2->text(), with_nul);
  QCOMPARE(form_->Text3->text(), QStringLiteral("长坂"));
  QVERIFY(form_->Text4->toPlainText().endsWith(QStringLiteral("\n头发")));
  QCOMPARE(testing::ReadBytes(path.toStdString()), sample_);  // the view is never stored
}

void Form1Test::changeOnDiskIsAskedAbout_data() {
  OneColumnTable<int>("answer",
                      {{"overwrite the field", kAnswerYes}, {"keep the file as it is", kAnswerNo}});
}

// Another program changes the given name and the courtesy name after the
// read; the user changes the given name and saves.
void Form1Test::changeOnDiskIsAskedAbout() {
  QFETCH(int, answer);
  const QString path = ReadSampleCopy();
  // The bytes are the other program's: C1 6C and a terminator for the given name, BC 77 A4 6C for
  // the courtesy name. The user will edit just the first of these, so only that one is a conflict.
  const Bytes changed = ChangeOnDisk(path, {{28, {0xC1, 0x6C, 0x00}},          // 翼
                                            {58, {0xBC, 0x77, 0xA4, 0x6C}}});  // 德子

  form_->Text2->setText(QStringLiteral("子"));
  answers_ = {answer};
  form_->Command2->click();
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].style, kStyleYesNo + kStyleQuestion);
  QVERIFY2(messages_[0].prompt.contains(QStringLiteral("「名」")), qPrintable(messages_[0].prompt));
  QVERIFY(!messages_[0].prompt.contains(QStringLiteral("「字」")));  // not the user's change

  // What is expected starts from the changed file, not from the sample: the courtesy name the
  // other program wrote must survive either answer.
  Bytes expected = changed;
  if (answer == kAnswerYes) PutBytes(expected, 28, {0xA4, 0x6C, 0x00, 0x00, 0x00});  // 子
  QCOMPARE(testing::ReadBytes(path.toStdString()), expected);
  // After 否 the edit is still unsaved, so the picture must not claim otherwise.
  QCOMPARE(form_->statusPicture(),
           answer == kAnswerYes ? StatusPicture::kSaved : StatusPicture::kIdle);
  QCOMPARE(form_->Text2->text(), QStringLiteral("子"));  // the edit stays either way
}

void Form1Test::afterASaveUnwrittenFieldsShowTheFile_data() {
  OneColumnTable<bool>("typed_back", {{"a field another program changed, untouched here", false},
                                      {"a field typed back to the text that was read", true}});
}

// Another program changes the courtesy name after the read; the user edits
// the surname (and perhaps the courtesy name, then types it back) and saves.
// The courtesy name then shows what the file holds, and the record follows:
// an edit of it saves without a question of a change on disk.
void Form1Test::afterASaveUnwrittenFieldsShowTheFile() {
  QFETCH(bool, typed_back);
  const QString path = ReadSampleCopy();
  const Bytes changed = ChangeOnDisk(path, {{58, {0xBC, 0x77, 0xA4, 0x6C}}});  // 德子
  if (typed_back) {
    // The box is really edited and then restored, so it has been touched although its text is the
    // one that was read.
    Type(form_->Text3, QStringLiteral("x"));
    form_->Text3->backspace();
  }
  QCOMPARE(form_->Text3->text(), QStringLiteral("子龙"));

  form_->Text1->setText(QStringLiteral("张"));
  Bytes expected = changed;
  // The surname's whole width is written: the two bytes of 張, then zeros to the end of its five.
  PutBytes(expected, 23, {0xB1, 0x69, 0x00, 0x00, 0x00});  // 張
  SaveAndExpect(path, expected);
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);
  // The save wrote nothing to this field, so the box moves from 子龙 to what the file has held since
  // the other program's change.
  QCOMPARE(form_->Text3->text(), QStringLiteral("德子"));
  QCOMPARE(form_->Text1->text(), QStringLiteral("张"));

  // This edit is compared with 德子, not with the 子龙 first read. Were the record still the old one,
  // the save would ask about a change on disk, and SaveAndExpect would fail on the message.
  form_->Text3->setText(QStringLiteral("翼德"));
  PutBytes(expected, 58, {0xC1, 0x6C, 0xBC, 0x77});  // 翼德
  SaveAndExpect(path, expected);
}

void Form1Test::viewSwitchesKeepWhatWasTyped_data() {
  QTest::addColumn<bool>("typed_in_traditional");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("other_view_shows");
  QTest::addColumn<QString>("edit_in_other_view");  // empty: none
  QTest::addColumn<Bytes>("stored");                // at position 28, saved from the other view
  QTest::newRow("髮 typed in the traditional view, saved from the simplified")
      << true << QStringLiteral("髮") << QStringLiteral("发") << QString() << Bytes{0xBE, 0x76, 0};
  QTest::newRow("發 typed in the traditional view")
      << true << QStringLiteral("發") << QStringLiteral("发") << QString() << Bytes{0xB5, 0x6F, 0};
  QTest::newRow("后 typed in the traditional view is not made 後")
      << true << QStringLiteral("后") << QStringLiteral("后") << QString() << Bytes{0xA6, 0x5A, 0};
  QTest::newRow("髮 typed in the simplified view")
      << false << QStringLiteral("髮") << QStringLiteral("髮") << QString() << Bytes{0xBE, 0x76, 0};
  QTest::newRow("发 typed in the simplified view, saved from the traditional")
      << false << QStringLiteral("发") << QStringLiteral("發") << QString() << Bytes{0xB5, 0x6F, 0};
  // 髮 shows as 发 in the simplified view, but 发 typed there is a new text and is stored as 發, B5
  // 6F. The form remembered from before must not win over it.
  QTest::newRow("an edit in the other view replaces what was typed")
      << true << QStringLiteral("髮") << QStringLiteral("发") << QStringLiteral("发")
      << Bytes{0xB5, 0x6F, 0};
}

void Form1Test::viewSwitchesKeepWhatWasTyped() {
  QFETCH(bool, typed_in_traditional);
  QFETCH(QString, typed);
  QFETCH(QString, other_view_shows);
  QFETCH(QString, edit_in_other_view);
  QFETCH(Bytes, stored);
  const TextView typed_view = typed_in_traditional ? TextView::kTraditional : TextView::kSimplified;
  const TextView other_view = typed_in_traditional ? TextView::kSimplified : TextView::kTraditional;
  const QString path = SampleCopy();
  form_->SetTextView(typed_view);
  ReadThroughDialog(path);
  form_->Text2->selectAll();
  Type(form_->Text2, typed);  // as pasted or typed
  // Several rounds, because a conversion of what is shown would lose the original: 发 on its own
  // turns into 發, not back into 髮. The box can show 髮 again only if it was remembered.
  for (int round = 0; round < 3; ++round) {
    form_->SetTextView(other_view);
    QCOMPARE(form_->Text2->text(), other_view_shows);
    form_->SetTextView(typed_view);
    QCOMPARE(form_->Text2->text(), typed);
  }
  form_->SetTextView(other_view);
  if (!edit_in_other_view.isEmpty()) {
    form_->Text2->selectAll();
    Type(form_->Text2, edit_in_other_view);
    // A switch there and back makes sure that the new text, too, is remembered in place of the
    // old.
    form_->SetTextView(typed_view);
    form_->SetTextView(other_view);
    QCOMPARE(form_->Text2->text(), edit_in_other_view);
  }
  QCOMPARE(form_->Label2->foreColor(), kSystemTooltipBackground);
  form_->Command2->click();
  QVERIFY2(messages_.isEmpty(), qPrintable(FirstMessage()));
  const Bytes after = testing::ReadBytes(path.toStdString());
  // Index 27 is position 28, the given name's first byte. The zero in each stored value checks the
  // terminator too.
  QCOMPARE(Bytes(after.begin() + 27, after.begin() + 27 + static_cast<long>(stored.size())),
           stored);
  // Saved: nothing is left to lose, so reading the file again asks nothing.
  ReadThroughDialog(path);
  QVERIFY(messages_.isEmpty());
}

void Form1Test::askedBeforeLeavingEdits_data() {
  QTest::addColumn<QString>("how");  // another file is read by: Read, a drop, a step
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("courtesy_name");  // typed first
  QTest::addColumn<bool>("goes_on");
  QTest::addColumn<bool>("saved");
  for (const char* how : {"Read", "drop", "step"}) {
    const QString name = QString::fromUtf8(how);
    QTest::addRow("%s, 保存 saves and goes on", how)
        << name << kAnswerYes << "翼德" << true << true;
    QTest::addRow("%s, 不保存 goes on", how) << name << kAnswerNo << "翼德" << true << false;
    QTest::addRow("%s, 取消 keeps everything", how)
        << name << kAnswerCancel << "翼德" << false << false;
    // The save is refused: nothing is read, the edit stays.
    QTest::addRow("%s, 保存 refused", how) << name << kAnswerYes << "诸葛孔明" << false << false;
  }
}

// Wherever reading another file would lose unsaved edits, one question:
// 保存 saves them and goes on (not when the save is refused), 不保存 goes
// on without them, 取消 keeps everything.
void Form1Test::askedBeforeLeavingEdits() {
  QFETCH(QString, how);
  QFETCH(int, answer);
  QFETCH(QString, courtesy_name);
  QFETCH(bool, goes_on);
  QFETCH(bool, saved);
  const QString path = ReadSampleCopy();  // sample.s13pk
  form_->Text3->setText(courtesy_name);
  Bytes other_bytes = sample_;
  PutBytes(other_bytes, 23, {0xB1, 0x69, 0x00});  // 張
  const QString other = MakeOfficerFile(QStringLiteral("other.s13pk"), other_bytes);
  answers_ = {answer};
  if (how == QStringLiteral("drop")) {
    QCOMPARE(DropFileOnWindow(form_.get(), QPoint(300, 300), other, 0), Qt::CopyAction);
    QTRY_VERIFY(!messages_.isEmpty());
  } else if (how == QStringLiteral("step")) {
    QTest::keyClick(form_->Text1, Qt::Key_PageUp, Qt::ControlModifier);  // other comes first
  } else {
    ReadThroughDialog(other);
  }
  QVERIFY(!messages_.isEmpty());
  QCOMPARE(messages_[0].style, kStyleYesNoCancel + kStyleQuestion);
  QVERIFY2(messages_[0].prompt.contains(QStringLiteral("「字」")), qPrintable(messages_[0].prompt));
  QVERIFY(!messages_[0].prompt.contains(QStringLiteral("「姓」")));
  // The refused save says why, and nothing else is shown.
  QCOMPARE(messages_.size(), answer == kAnswerYes && !saved ? 2 : 1);
  QCOMPARE(testing::ReadBytes(path.toStdString()) != sample_, saved);
  if (goes_on) {
    QCOMPARE(form_->session().CurrentFilePath(), other);
    QCOMPARE(form_->Text1->text(), QStringLiteral("张"));
    QCOMPARE(form_->Text3->text(), QStringLiteral("子龙"));
  } else {
    QCOMPARE(dialog_requests_.size(), 1);  // the first read's alone
    QCOMPARE(form_->session().CurrentFilePath(), path);
    QCOMPARE(form_->Text1->text(), QStringLiteral("赵"));
    QCOMPARE(form_->Text3->text(), courtesy_name);
  }
  // Nothing asks twice, and nothing opens later.
  QTest::qWait(50);
  QCOMPARE(messages_.size(), answer == kAnswerYes && !saved ? 2 : 1);
}

void Form1Test::textDropIsTakenAsACopy_data() {
  OneColumnTable<QString>("control", {{"a name", "Text2"}, {"the biography", "Text4.viewport"}});
}

// Another program's drag of text, offering a copy or a move and proposing
// the move, as a text editor does: taken as a move, the editor would delete
// the text it came from.
void Form1Test::textDropIsTakenAsACopy() {
  QFETCH(QString, control);
  ReadThroughDialog(SampleCopy());
  QWidget* target = Control(control);
  QMimeData data;
  data.setText(QStringLiteral("翼"));
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  // The event goes straight to the control, so its centre is in the control's own coordinates.
  const QPoint at = target->rect().center();
  // The three steps are checked one by one, because each event proposes the move again.
  QCOMPARE(SendDragProposingAMove<QDragEnterEvent>(target, at, actions, &data), Qt::CopyAction);
  QCOMPARE(SendDragProposingAMove<QDragMoveEvent>(target, at, actions, &data), Qt::CopyAction);
  QCOMPARE(SendDragProposingAMove<QDropEvent>(target, at, actions, &data), Qt::CopyAction);
  const QString text =
      control == QStringLiteral("Text2") ? form_->Text2->text() : form_->Text4->toPlainText();
  QVERIFY2(text.contains(QStringLiteral("翼")), qPrintable(text));

  // A source that offers only a move is refused.
  QDragEnterEvent move_only(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Such a source would remove its text whatever the window chose, as it offers no copy, so the
  // enter itself has to be turned down.
  QApplication::sendEvent(target, &move_only);
  QVERIFY(!move_only.isAccepted());
}

void Form1Test::saveWithNothingToWriteNeedsNoWritePermission() {
  testing::InstrumentedFileSystem read_only(
      testing::InstrumentedFileSystem::Fault::kOpenForWriting);
  Form1 form(nullptr, read_only);
  const QString path = SampleCopy();
  form.OpenFile(path);
  form.Command2->click();
  QVERIFY2(messages_.isEmpty(), qPrintable(FirstMessage()));
  QCOMPARE(form.statusPicture(), StatusPicture::kSaved);
  form.Text1->setText(QStringLiteral("张"));
  form.Command2->click();
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].prompt, QStringLiteral("無法保存文件：%1\n沒有權限").arg(Native(path)));
  QCOMPARE(testing::ReadBytes(path.toStdString()), sample_);
}

namespace {

// The system's files, with a lock that another program holds until the
// test lets it go.
class HeldLockFileSystem final : public FileSystem {
 public:
  // Atomic because the test changes it while a save, waiting on another thread, reads it. It
  // starts as held.
  std::atomic<bool> released{false};

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override {
    std::unique_ptr<OpenFile> opened;
    Status status = SystemFileSystem().Open(path, mode, &opened);
    // A handle is wrapped only if the open succeeded; after a failure the caller's pointer is
    // untouched and the status says why.
    if (status.ok()) *file = std::make_unique<HeldLock>(std::move(opened), released);
    return status;
  }

 private:
  class HeldLock final : public OpenFile {
   public:
    // Takes over the real file but just refers to the flag, so the file system must outlive the
    // files it has opened.
    HeldLock(std::unique_ptr<OpenFile> file, std::atomic<bool>& released)
        : file_(std::move(file)), released_(released) {}
    Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) override {
      return file_->ReadAt(offset, buffer, count);
    }
    Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
      return file_->WriteAt(offset, bytes);
    }
    // Waits for either kind of lock, a reader's too, and handles no events meanwhile. On the
    // window's own thread it would stop the timer that is to release it, and the test would never
    // end.
    Status Lock(LockKind kind) override {
      while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return file_->Lock(kind);
    }
    Status Sync() override { return file_->Sync(); }
    Status Close() override { return file_->Close(); }

   private:
    std::unique_ptr<OpenFile> file_;
    std::atomic<bool>& released_;
  };
};

}  // namespace

// While another program holds the file's lock, the window goes on handling
// its events under a busy cursor, and the save goes through once the lock
// is let go. A file added to the folder meanwhile is counted once the save
// is over (where the folder is watched).
void Form1Test::windowKeepsRespondingWhileTheLockIsHeld() {
  const QString path = SampleCopy();
  HeldLockFileSystem files;
  files.released = true;
  Form1 form(nullptr, files);
  form.show();
  form.OpenFile(path);
  files.released = false;
  form.Text1->setText(QStringLiteral("张"));
  int ticks = 0;
  bool busy_cursor = false;
  QTimer timer;
  connect(&timer, &QTimer::timeout, &form, [&] {
    ++ticks;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    busy_cursor = busy_cursor || (cursor && cursor->shape() == Qt::BusyCursor);
    if (ticks == 1) SampleCopy(QStringLiteral("0.s13pk"));
    // Long after the folder's change has settled.
    if (ticks == 50) files.released = true;
  });
  timer.start(10);
  form.Command2->click();
  QVERIFY(files.released);
  QVERIFY(ticks >= 50);
  QVERIFY(busy_cursor);
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  QCOMPARE(form.statusPicture(), StatusPicture::kSaved);
  QCOMPARE(testing::ReadBytes(path.toStdString())[22], uint8_t{0xB1});  // 張
  QCOMPARE(form.Label_Place->caption(), QStringLiteral("1/1"));
#ifndef _WIN32
  QTRY_COMPARE(form.Label_Place->caption(), QStringLiteral("2/2"));
#endif
}

void Form1Test::ctrlTSwitchesTheView() {
  ReadThroughDialog(SampleCopy());
  // Pressed in the biography and then in a name, since the shortcut must get past both kinds of
  // text box.
  QTest::keyClick(form_->Text4, Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(form_->textView(), TextView::kTraditional);
  QCOMPARE(form_->Text1->text(), QStringLiteral("趙"));
  QTest::keyClick(form_->Text1, Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(form_->textView(), TextView::kSimplified);
  QCOMPARE(form_->Text1->text(), QStringLiteral("赵"));
}

void Form1Test::titleNamesTheOpenFile() {
  const QString title = ShownTitle(*form_);
  QVERIFY(HasChineseCharacter(title));
  ReadThroughDialog(SampleCopy(QStringLiteral("guan_yu.s13pk")));
  QCOMPARE(ShownTitle(*form_), QStringLiteral("guan_yu.s13pk (1/1) - ") + title);
  QCOMPARE(form_->windowFilePath(), form_->session().CurrentFilePath());
  // Marked while an edit is unsaved: typed back, or saved, the mark goes.
  form_->Text3->setText(QStringLiteral("云长"));
  QCOMPARE(ShownTitle(*form_), QStringLiteral("guan_yu.s13pk* (1/1) - ") + title);
  form_->Command2->click();
  QCOMPARE(ShownTitle(*form_), QStringLiteral("guan_yu.s13pk (1/1) - ") + title);
  form_->Text3->setText(QStringLiteral("子龙"));
  QVERIFY(form_->isWindowModified());
  form_->Text3->setText(QStringLiteral("云长"));
  QVERIFY(!form_->isWindowModified());
  // A file that is no officer file has no place among them.
  ReadThroughDialog(SampleCopy(QStringLiteral("zhang fei.bin")));
  QCOMPARE(ShownTitle(*form_), QStringLiteral("zhang fei.bin - ") + title);
  QVERIFY(!form_->Label_Next->isVisible());
}

// Ctrl+PageDown and Ctrl+PageUp, and the arrows beside the place, step
// through the folder's officer files in natural order, asking before they
// throw away unsaved edits.
void Form1Test::ctrlPageDownStepsThroughTheFolder() {
  const QString title = ShownTitle(*form_);
  for (const char* name : {"1.s13pk", "10.s13pk", "2.s13pk"}) SampleCopy(QString::fromUtf8(name));
  QVERIFY(!form_->Label_Next->isVisible());
  ReadThroughDialog(QString::fromStdString(dir_->Path("2.s13pk")));
  QCOMPARE(ShownTitle(*form_), QStringLiteral("2.s13pk (2/3) - ") + title);
  QCOMPARE(form_->Label_Place->caption(), QStringLiteral("2/3"));
  // Seen whole between its arrows, for a folder of hundreds of files too.
  QVERIFY(form_->Label_Place->fontMetrics().horizontalAdvance(QStringLiteral("999/999")) <=
          form_->Label_Place->contentsRect().width());
  QVERIFY(form_->Label_Previous->geometry().right() < form_->Label_Place->geometry().left());
  QVERIFY(form_->Label_Place->geometry().right() < form_->Label_Next->geometry().left());
  QVERIFY(form_->Label_Next->geometry().right() < form_->Label_View->geometry().left());
  QVERIFY(form_->Label_Next->isVisible());
  QTest::keyClick(form_->Text1, Qt::Key_PageDown, Qt::ControlModifier);
  QCOMPARE(ShownTitle(*form_), QStringLiteral("10.s13pk (3/3) - ") + title);
  QTest::keyClick(form_->Text4, Qt::Key_PageDown, Qt::ControlModifier);  // the last: stays
  QCOMPARE(ShownTitle(*form_), QStringLiteral("10.s13pk (3/3) - ") + title);

  form_->Text1->setText(QStringLiteral("张"));
  answers_ = {kAnswerCancel, kAnswerNo};  // 取消 stays, 不保存 goes on
  QTest::keyClick(form_->Text1, Qt::Key_PageUp, Qt::ControlModifier);
  QCOMPARE(messages_.size(), 1);
  // Marked while its edits are unsaved.
  QCOMPARE(ShownTitle(*form_), QStringLiteral("10.s13pk* (3/3) - ") + title);
  QCOMPARE(form_->Text1->text(), QStringLiteral("张"));
  QTest::mouseClick(form_->Label_Previous, Qt::LeftButton);
  QCOMPARE(messages_.size(), 2);
  QCOMPARE(ShownTitle(*form_), QStringLiteral("2.s13pk (2/3) - ") + title);
  QCOMPARE(form_->Text1->text(), QStringLiteral("赵"));
  QTest::keyClick(form_->Text1, Qt::Key_PageUp, Qt::ControlModifier);
  QCOMPARE(ShownTitle(*form_), QStringLiteral("1.s13pk (1/3) - ") + title);
  QCOMPARE(messages_.size(), 2);
  QCOMPARE(testing::ReadBytes(dir_->Path("10.s13pk")), sample_);
}

// The place counts the folder's officer files alone, follows files removed
// and added, and at either end the arrow that leads nowhere is greyed and
// says so.
void Form1Test::folderPlaceCountsOfficerFilesAndFollowsTheFolder() {
  for (const char* name : {"1.s13pk", "2.s13pk", "10.s13pk"}) SampleCopy(QString::fromUtf8(name));
  MakeOfficerFile(QStringLiteral("3.s13pk"), testing::NotOfficerBytes());
  ReadThroughDialog(QString::fromStdString(dir_->Path("2.s13pk")));
  QCOMPARE(form_->Label_Place->caption(), QStringLiteral("2/3"));
  QCOMPARE(form_->Label_Previous->foreColor(), kGreen);
  QCOMPARE(form_->Label_Next->foreColor(), kGreen);
  QTest::keyClick(form_->Text1, Qt::Key_PageUp, Qt::ControlModifier);
  QCOMPARE(form_->Label_Place->caption(), QStringLiteral("1/3"));
  QCOMPARE(form_->Label_Previous->foreColor(), kSystemButtonShadow);
  QVERIFY2(form_->Label_Previous->toolTip().startsWith(QStringLiteral("已是文件夾中的第一個文件")),
           qPrintable(form_->Label_Previous->toolTip()));
  QCOMPARE(form_->Label_Next->foreColor(), kGreen);

  // Seen at once, or (where the folder is not watched) once the user comes
  // back from the file manager.
  QVERIFY(QFile::remove(QString::fromStdString(dir_->Path("10.s13pk"))));
  ComeBackToTheWindow();
  QTRY_COMPARE(form_->Label_Place->caption(), QStringLiteral("1/2"));
  QCOMPARE(ShownTitle(*form_).left(14), QStringLiteral("1.s13pk (1/2) "));
  SampleCopy(QStringLiteral("20.s13pk"));
  ComeBackToTheWindow();
  QTRY_COMPARE(form_->Label_Place->caption(), QStringLiteral("1/3"));

  QTest::keyClick(form_->Text1, Qt::Key_PageDown, Qt::ControlModifier);
  QTest::keyClick(form_->Text1, Qt::Key_PageDown, Qt::ControlModifier);
  QCOMPARE(form_->Label_Place->caption(), QStringLiteral("3/3"));
  QVERIFY(form_->session().CurrentFilePath().endsWith(QStringLiteral("/20.s13pk")));
  QCOMPARE(form_->Label_Previous->foreColor(), kGreen);
  QCOMPARE(form_->Label_Next->foreColor(), kSystemButtonShadow);
  QVERIFY2(form_->Label_Next->toolTip().startsWith(QStringLiteral("已是文件夾中的最後一個文件")),
           qPrintable(form_->Label_Next->toolTip()));
  QVERIFY(messages_.isEmpty());
}

// A biography of exactly 500 stored bytes with line breaks fits, and a 0x0D
// it stores is shown, kept by an edit elsewhere, and gone once deleted.
void Form1Test::aBiographyShowsTheLineBreaksAndCarriageReturnsItStores() {
  Bytes file = sample_;
  // 甲, 0x0D, 乙 and two line feeds are 2 + 1 + 2 + 1 + 1 = 7 bytes; 493 letters fill the biography
  // up to 500.
  Bytes biography = testing::Big5Bytes("甲\r乙\n\n");
  biography.resize(500, 'x');
  testing::PutField(file, FieldId::kBiography, biography);
  // Index 575 is position 576. The field is one byte longer than its 500 of text, so that the
  // longest biography still has its terminator.
  file.at(575) = 0;  // the terminator at the field's last position
  const QString path = MakeOfficerFile(QStringLiteral("returns.s13pk"), file);
  ReadThroughDialog(path);
  QCOMPARE(form_->Label4->caption(), QStringLiteral("500"));
  QCOMPARE(form_->Label4->foreColor(), kCyan);
  // A stored 0x0D is shown as ↵, one visible character, so that it can be told from a line break
  // and deleted.
  QVERIFY(form_->Text4->toPlainText().startsWith(QStringLiteral("甲\u21B5乙\n\nx")));

  form_->Text1->setText(QStringLiteral("张"));
  PutBytes(file, 23, {0xB1, 0x69, 0x00, 0x00, 0x00});  // 張
  // Just the surname differs, so the biography's bytes, the 0x0D among them, must come out as they
  // went in.
  SaveAndExpect(path, file);

  QTextCursor cursor(form_->Text4->document());
  cursor.movePosition(QTextCursor::End);
  cursor.deletePreviousChar();
  // The last letter is deleted, so 499 bytes of text are left and the 500th place must hold a
  // zero.
  biography.back() = 0;
  testing::PutField(file, FieldId::kBiography, biography);
  SaveAndExpect(path, file);

  // Position 1 lies between 甲 and the ↵, so deleteChar takes the ↵ alone.
  cursor.setPosition(1);
  cursor.deleteChar();
  // 甲 takes two bytes, so the 0x0D is at index 2. What follows moves up by one, and the text is
  // down to 498 bytes.
  biography.erase(biography.begin() + 2);
  testing::PutField(file, FieldId::kBiography, biography);
  SaveAndExpect(path, file);
}

// Bytes that are no Big5 character show as placeholders naming them, in the
// box and its tooltip; each counts as its one byte, and an edit beside them
// saves them as they were.
void Form1Test::bytesThatAreNotBig5AreShownNamedAndKept() {
  Bytes file = sample_;
  testing::PutField(file, FieldId::kSurname, {0xFF, 0xFF});
  testing::PutField(file, FieldId::kGivenName, {0xFF, 0xA4, 0x40});
  Bytes biography = {0xFF, 0xFF};
  biography.resize(500, 'x');
  testing::PutField(file, FieldId::kBiography, biography);
  file.at(575) = 0;  // the terminator at the field's last position
  const QString path = MakeOfficerFile(QStringLiteral("not-big5.s13pk"), file);
  ReadThroughDialog(path);
  QCOMPARE(form_->Text1->text(), QStringLiteral("⟦FF⟧⟦FF⟧"));
  QCOMPARE(form_->Text1->toolTip(), QStringLiteral("⟦FF⟧⟦FF⟧"));
  QCOMPARE(form_->Text2->text(), QStringLiteral("⟦FF⟧⟦A4⟧@"));
  QCOMPARE(form_->Label4->caption(), QStringLiteral("500"));
  QCOMPARE(form_->Label4->foreColor(), kCyan);

  form_->Text2->setText(QStringLiteral("⟦FF⟧⟦A4⟧@x"));
  QCOMPARE(form_->Text2->toolTip(), QStringLiteral("⟦FF⟧⟦A4⟧@x"));
  testing::PutField(file, FieldId::kGivenName, {0xFF, 0xA4, 0x40, 'x'});
  SaveAndExpect(path, file);
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
