// The editor window driven through its real widgets, headless.
#include <QApplication>
#include <QBitmap>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "main_window/file_dialog.h"
#include "main_window/form1.h"
#include "tests/instrumented_file_system.h"
#include "tests/test_files.h"

using namespace s13pk;
using s13pk::testing::Bytes;

namespace {

struct ShownMessage {
  QString prompt;
  int style;
  QString title;
};

// Types text the way a keyboard or input method delivers it, one key event
// a character (QTest's own helpers take Latin-1 only).
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

QString Repeat(const QString& piece, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsWithTraditionalCaptionsAndIdlePicture();
  void isLaidOutAt342By313WithRoundCorners();
  void readsEditsAndSavesAFile();
  void nameCheck_data();
  void nameCheck();
  void biographyCounter_data();
  void biographyCounter();
  void saveRefusals_data();
  void saveRefusals();
  void rejectedFileIsNeverSaved();
  void cancellingTheDialogForgetsTheFile();
  void unreadableAndUnwritableFilesAreReported();
  void unencodableTextIsRefusedAndListed();
  void failingDiskShowsNoCheckMark();
  void savedPictureLastsUntilTheNextEdit();
  void focusSelectsTheWholeText();
  void tooltipShowsWhatTheGameWillShow();
  void droppedFileIsRead();
  void backgroundDragMovesWithAnyButton();
  void exitEndsTheProgram();

 private:
  QString MakeOfficerFile(const QString& name, const Bytes& bytes) {
    const std::string path = dir_->Path(name.toStdString());
    testing::WriteBytes(path, bytes);
    return QString::fromStdString(path);
  }
  QString SampleCopy(const QString& name = QStringLiteral("sample.s13pk")) {
    return MakeOfficerFile(name, testing::ReadBytes(S13PK_SAMPLE_FILE));
  }
  void ChooseInDialog(const QString& path) { dialog_answer_ = path; }
  void ReadThroughDialog(const QString& path) {
    ChooseInDialog(path);
    form_->Command1->click();
  }

  std::unique_ptr<testing::TempDir> dir_;
  std::unique_ptr<Form1> form_;
  QList<ShownMessage> messages_;
  QString dialog_answer_;
  QList<FileDialogRequest> dialog_requests_;
};

void Form1Test::init() {
  dir_ = std::make_unique<testing::TempDir>();
  messages_.clear();
  dialog_requests_.clear();
  dialog_answer_.clear();
  CurrentFilePath.clear();
  SetMessageBoxPresenter([this](QWidget*, const QString& prompt, int style, const QString& title) {
    messages_.append({prompt, style, title});
  });
  SetFileDialogRunner([this](const FileDialogRequest& request, QString* path) {
    dialog_requests_.append(request);
    *path = dialog_answer_;
    return dialog_answer_.isEmpty() ? FileDialogOutcome::kCancelled : FileDialogOutcome::kChosen;
  });
  form_ = std::make_unique<Form1>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void Form1Test::cleanup() {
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
}

void Form1Test::isLaidOutAt342By313WithRoundCorners() {
  QCOMPARE(form_->size(), QSize(342, 313));
  QCOMPARE(form_->grab().size(), QSize(342, 313));
  QCOMPARE(form_->Text4->geometry(), QRect(7, 155, 326, 118));
  QCOMPARE(form_->windowOpacity(), 190.0 / 255.0);
  const QRegion mask = form_->mask();
  for (const QPoint corner : {QPoint(0, 0), QPoint(341, 0), QPoint(0, 312), QPoint(341, 312)}) {
    QVERIFY2(!mask.contains(corner),
             qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
  }
  QVERIFY(mask.contains(QPoint(171, 0)));
  QVERIFY(mask.contains(QPoint(171, 156)));
  QVERIFY(mask.contains(QPoint(7, 7)));

  form_->resize(400, 300);  // the shape follows the size
  QVERIFY(!form_->mask().contains(QPoint(399, 0)));
  QVERIFY(form_->mask().contains(QPoint(390, 150)));
}

void Form1Test::readsEditsAndSavesAFile() {
  const QString path = SampleCopy(QStringLiteral("我的 武将.s13pk"));
  const Bytes before = testing::ReadBytes(QFile::encodeName(path).toStdString());
  ReadThroughDialog(path);
  QCOMPARE(CurrentFilePath, path);
  QCOMPARE(form_->Text1->text(), QStringLiteral("赵"));
  QCOMPARE(form_->Text3->text(), QStringLiteral("子龙"));
  QVERIFY(form_->Text4->toPlainText().startsWith(QStringLiteral("常山真定人。")));
  QVERIFY(form_->Text4->toPlainText().contains(QLatin1Char('\n')));
  QCOMPARE(dialog_requests_.size(), 1);
  QCOMPARE(dialog_requests_[0].name_filters,
           QStringList{QStringLiteral("新武將文件 PK版(*.s13pk)")});
  QVERIFY(!dialog_requests_[0].save_mode);

  form_->Text2->setFocus();
  Type(form_->Text2, QStringLiteral("子"));  // focus selected all, so this replaces 云
  QCOMPARE(form_->Text2->text(), QStringLiteral("子"));
  form_->Command2->click();
  QVERIFY2(messages_.isEmpty(), messages_.isEmpty() ? "" : qPrintable(messages_[0].prompt));
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);

  const Bytes after = testing::ReadBytes(QFile::encodeName(path).toStdString());
  QCOMPARE(after.size(), before.size());
  for (size_t position = 1; position <= after.size(); ++position) {
    if (position < 28 || position > 32) QCOMPARE(after[position - 1], before[position - 1]);
  }
  QCOMPARE(after[27], uint8_t{0xA4});  // 子 is A4 6C in Big5
  QCOMPARE(after[28], uint8_t{0x6C});
  QCOMPARE(after[29], uint8_t{0x00});
}

void Form1Test::nameCheck_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("red");
  QTest::newRow("two Chinese characters") << QStringLiteral("诸葛") << false;
  QTest::newRow("three Chinese characters") << QStringLiteral("诸葛亮") << true;
  QTest::newRow("four ASCII") << QStringLiteral("abcd") << false;
  QTest::newRow("five ASCII") << QStringLiteral("abcde") << true;
  QTest::newRow("euro signs: 3 bytes here, 6 in Big5") << QStringLiteral("€€€") << true;
  QTest::newRow("empty") << QString() << false;
}

void Form1Test::nameCheck() {
  QFETCH(QString, text);
  QFETCH(bool, red);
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
  Type(form_->Text1, QStringLiteral("云子"));
  QCOMPARE(form_->Label1->foreColor(), kRed);
  QTest::keyClick(form_->Text1, Qt::Key_Backspace);
  QCOMPARE(form_->Label1->foreColor(), kSystemTooltipBackground);
}

void Form1Test::biographyCounter_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("count");
  QTest::addColumn<bool>("red");
  QTest::newRow("250 Chinese characters") << Repeat(QStringLiteral("字"), 250) << "500" << false;
  QTest::newRow("one more ASCII") << Repeat(QStringLiteral("字"), 250) + "a"
                                  << "501" << true;
  QTest::newRow("two lines") << QStringLiteral("A\nB") << "4" << false;
  QTest::newRow("500 bytes with line breaks")
      << Repeat(QStringLiteral("字字字字\n"), 55) + Repeat(QStringLiteral("x"), 5) << "555" << true;
  QTest::newRow("250 euro signs: 250 bytes here, 500 in Big5")
      << Repeat(QStringLiteral("€"), 250) << "250" << false;
  QTest::newRow("251 euro signs: 502 bytes in Big5")
      << Repeat(QStringLiteral("€"), 251) << "251" << true;
}

void Form1Test::biographyCounter() {
  QFETCH(QString, text);
  QFETCH(QString, count);
  QFETCH(bool, red);
  form_->Text4->setPlainText(text);
  QCOMPARE(form_->Label4->caption(), count);
  QCOMPARE(form_->Label4->foreColor(), red ? kRed : kCyan);
}

void Form1Test::saveRefusals_data() {
  QTest::addColumn<QString>("surname");
  QTest::addColumn<bool>("read_first");
  QTest::addColumn<QString>("message");
  QTest::newRow("right after start") << QString() << false << QStringLiteral("請先讀取新武將文件");
  QTest::newRow("too long before any read")
      << QStringLiteral("abcde") << false << QStringLiteral("超過規定字符，請檢查紅色部分");
  QTest::newRow("too long after a read")
      << QStringLiteral("诸葛亮") << true << QStringLiteral("超過規定字符，請檢查紅色部分");
}

void Form1Test::saveRefusals() {
  QFETCH(QString, surname);
  QFETCH(bool, read_first);
  QFETCH(QString, message);
  const QString path = SampleCopy();
  const Bytes before = testing::ReadBytes(path.toStdString());
  if (read_first) ReadThroughDialog(path);
  form_->Text1->setText(surname);
  form_->Command2->click();
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].prompt, message);
  QCOMPARE(messages_[0].title, QStringLiteral("錯誤"));
  QCOMPARE(messages_[0].style, kStyleCritical);
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QCOMPARE(testing::ReadBytes(path.toStdString()), before);
}

void Form1Test::rejectedFileIsNeverSaved() {
  ReadThroughDialog(SampleCopy());
  Bytes not_officer = testing::OfficerBytes(700);
  not_officer[0] = 's';
  const QString bad = MakeOfficerFile(QStringLiteral("bad.s13pk"), not_officer);
  ReadThroughDialog(bad);
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].prompt, QStringLiteral("這不是《三國志13》新武將文件！"));
  QCOMPARE(form_->Text1->text(), QStringLiteral("赵"));  // the fields keep what they showed
  form_->Command2->click();
  QCOMPARE(messages_.size(), 2);
  QCOMPARE(messages_[1].prompt, QStringLiteral("請先讀取新武將文件"));
  QCOMPARE(testing::ReadBytes(bad.toStdString()), not_officer);
}

void Form1Test::cancellingTheDialogForgetsTheFile() {
  ReadThroughDialog(SampleCopy());
  QVERIFY(!CurrentFilePath.isEmpty());
  ReadThroughDialog(QString());  // cancel
  QVERIFY(CurrentFilePath.isEmpty());
  form_->Command2->click();
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].prompt, QStringLiteral("請先讀取新武將文件"));
}

void Form1Test::unreadableAndUnwritableFilesAreReported() {
  const QString missing = QString::fromStdString(dir_->Path("missing.s13pk"));
  ReadThroughDialog(missing);
  QCOMPARE(messages_.size(), 1);
  QVERIFY(messages_[0].prompt.contains(missing));
  QVERIFY(messages_[0].prompt.contains(QStringLiteral("No such file")));
  QVERIFY(CurrentFilePath.isEmpty());
  QVERIFY(!std::filesystem::exists(missing.toStdString()));

  const QString path = SampleCopy();
  ReadThroughDialog(path);
  std::filesystem::remove(path.toStdString());  // deleted behind the editor's back
  form_->Text1->setText(QStringLiteral("于"));
  form_->Command2->click();
  QCOMPARE(messages_.size(), 2);
  QVERIFY(messages_[1].prompt.contains(path));
  QCOMPARE(messages_[1].title, QStringLiteral("錯誤"));
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QVERIFY(!std::filesystem::exists(path.toStdString()));
}

void Form1Test::unencodableTextIsRefusedAndListed() {
  const QString path = SampleCopy();
  const Bytes before = testing::ReadBytes(path.toStdString());
  ReadThroughDialog(path);
  form_->Text4->setPlainText(QStringLiteral("长坂坡"));
  form_->Command2->click();
  QCOMPARE(messages_.size(), 1);
  QVERIFY(messages_[0].prompt.endsWith(QStringLiteral("坂")));
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QCOMPARE(testing::ReadBytes(path.toStdString()), before);
}

void Form1Test::failingDiskShowsNoCheckMark() {
  testing::InstrumentedFileSystem failing(testing::InstrumentedFileSystem::Fault::kSecondWrite);
  Form1 form(nullptr, failing);
  const QString path = SampleCopy();
  ChooseInDialog(path);
  form.Command1->click();
  form.Text3->setText(QStringLiteral("翼德"));
  form.Command2->click();
  QCOMPARE(messages_.size(), 1);
  QVERIFY(messages_[0].prompt.contains(path));
  QVERIFY(messages_[0].prompt.contains(QStringLiteral("No space left")));
  QVERIFY(messages_[0].prompt.contains(QStringLiteral("23-32")));  // what did reach the disk
  QCOMPARE(form.statusPicture(), StatusPicture::kIdle);
}

void Form1Test::savedPictureLastsUntilTheNextEdit() {
  ReadThroughDialog(SampleCopy());
  form_->Command2->click();
  QCOMPARE(form_->statusPicture(), StatusPicture::kSaved);
  QCOMPARE(form_->Image1->pixmap().size(), QSize(64, 64));
  form_->Text3->setFocus();
  form_->Text3->end(false);
  Type(form_->Text3, QStringLiteral("x"));
  QCOMPARE(form_->statusPicture(), StatusPicture::kIdle);
  QCOMPARE(form_->Image1->pixmap().size(), QSize(100, 100));
}

void Form1Test::focusSelectsTheWholeText() {
  ReadThroughDialog(SampleCopy());
  form_->Text3->setFocus();
  QCOMPARE(form_->Text3->selectedText(), QStringLiteral("子龙"));
  form_->Text4->setFocus();
  QCOMPARE(form_->Text4->textCursor().selectedText().size(), form_->Text4->toPlainText().size());
}

void Form1Test::tooltipShowsWhatTheGameWillShow() {
  form_->Text1->setText(QStringLiteral("于"));
  QCOMPARE(form_->Text1->toolTip(), QStringLiteral("于"));
  form_->Text2->setText(QStringLiteral("于"));
  QCOMPARE(form_->Text2->toolTip(), QStringLiteral("於"));
  form_->Text4->setPlainText(QStringLiteral("赵云\n子龙"));
  QCOMPARE(form_->Text4->toolTip(), QStringLiteral("趙雲\n子龍"));
}

void Form1Test::droppedFileIsRead() {
  const QString path = SampleCopy();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form_->Text4->viewport(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form_->Text4->viewport(), &drop);
  QCOMPARE(CurrentFilePath, path);
  QCOMPARE(form_->Text1->text(), QStringLiteral("赵"));
  QVERIFY(!form_->Text4->toPlainText().contains(QStringLiteral("file:")));
}

void Form1Test::backgroundDragMovesWithAnyButton() {
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    const QPoint start = form_->pos();
    QWidget* background = form_->Label_Move;
    const QPoint inside(300, 300);
    QTest::mousePress(background, button, Qt::NoModifier, inside);
    QMouseEvent move(QEvent::MouseMove, QPointF(inside),
                     background->mapToGlobal(QPointF(inside + QPoint(30, 20))), Qt::NoButton,
                     button, Qt::NoModifier);
    QApplication::sendEvent(background, &move);
    QTest::mouseRelease(background, button, Qt::NoModifier, inside);
    QCOMPARE(form_->pos(), start + QPoint(30, 20));
  }
}

void Form1Test::exitEndsTheProgram() {
  int exits = 0;
  form_->SetExitAction([&] { ++exits; });
  form_->Text1->setText(QStringLiteral("未保存"));
  QTest::mouseClick(form_->Label_Exit, Qt::LeftButton);
  QCOMPARE(exits, 1);
  QVERIFY(messages_.isEmpty());  // no prompt about unsaved edits
  QVERIFY(!form_->isVisible());
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
