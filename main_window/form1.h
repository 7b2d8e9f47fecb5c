// The editor's one window: four fields for the officer's texts with live
// fit checks, Read and Save, a status picture, and a frameless look that is
// dragged by its background and closed by its EXIT label. It is the view of
// an EditSession: it shows what the session says and forwards what the user
// does.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "main_window/edit_session.h"
#include "main_window/forms_runtime.h"
#include "main_window/window_buttons.h"

namespace s13pk {

enum class StatusPicture { kIdle, kSaved };

class Form1 : public QWidget {
  Q_OBJECT

 public:
  // Reads and saves through files (the system's unless a test says otherwise).
  explicit Form1(QWidget* parent = nullptr, FileSystem& files = SystemFileSystem());

  // Reads path as the Read command does once a file is chosen: from the
  // command line, or a file dropped on the window.
  void OpenFile(const QString& path);

  // Shows the four texts in view: simplified characters (the default) or the
  // file's own traditional ones (see EditSession::SetView). The view is not
  // stored anywhere.
  void SetTextView(TextView view);
  TextView textView() const { return session_.view(); }

  // Shows an error: the stored simplified text in traditional characters,
  // then detail (a system reason, characters) as it is.
  void ShowErrorMessage(const QString& text, const QString& detail = QString());
  // Shows an error about the file at path: text as ShowErrorMessage shows
  // it, the path as the system writes it, shortened in the middle where it
  // is too long for one line (and whole in the box's tooltip), then the
  // reason on a line of its own.
  void ShowFileError(const QString& text, const QString& path, const QString& reason = QString());

  // What a click on EXIT does once the window may close; by default it ends
  // the program.
  void SetExitAction(std::function<void()> action) { exit_action_ = std::move(action); }

  StatusPicture statusPicture() const { return status_picture_; }
  const EditSession& session() const { return session_; }
  const OfficerFields& fields() const { return session_.fields(); }

  // The controls, named as the window's layout names them.
  CaptionLabel* Label_title;
  CaptionButton* Label_Exit;
  CaptionButton* Label_View;
  CaptionLabel* Label_line1;
  CaptionLabel* Label1;
  CaptionLabel* Label2;
  CaptionLabel* Label3;
  CaptionLabel* Label4;
  CaptionLabel* Label5;
  CaptionLabel* Label6;
  CaptionLabel* Label7;
  CaptionLabel* Label8;
  CaptionLabel* Label_Move;
  // The open file's place in its folder, between the arrows that step to
  // the previous and next file.
  CaptionButton* Label_Previous;
  CaptionLabel* Label_Place;
  CaptionButton* Label_Next;
  QLineEdit* Text1;
  QLineEdit* Text2;
  QLineEdit* Text3;
  QPlainTextEdit* Text4;
  QLabel* Image1;
  QPushButton* Command1;
  QPushButton* Command2;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void Form_Load();
  void ConnectEvents();
  void Command1_Click();
  void Command2_Click();
  void Label_Exit_Click();
  void StepFile(int step);
  bool Save();
  // What unsaved edits would be left for.
  enum class NextStep { kReadAnotherFile, kClose };
  bool MayLeaveEdits(NextStep next);
  bool MayClose();
  bool AllowOverwriting(const std::vector<FieldId>& fields);
  void ShowReadResult(const Status& read, const QString& path);
  void FieldChanged(FieldId field);
  void ShowCheck(FieldId field);
  void ShowSessionTexts();
  void ShowField(FieldId field, const std::string& text);
  void ShowFileInTitle();
  void ReportSaveFailure(const Error& error);
  void ReportFieldsNotFitting();
  void SwitchTextView();
  void ShowViewCaption();
  void SetStatusPicture(StatusPicture picture);
  void ShowBiographyCount(size_t count);
  void FileDropped(const QString& path);
  void OpenDroppedFileLater(const QString& path);
  std::string FieldText(FieldId field) const;

  // A field's controls: its text box (a name's also as name_box), the
  // caption that turns red when it does not fit, and the one naming it.
  struct FieldControls {
    QWidget* box = nullptr;
    QLineEdit* name_box = nullptr;
    CaptionLabel* caption = nullptr;
    CaptionLabel* name = nullptr;
  };

  EditSession session_;
  // Filled from Text1..Text4, Label1..Label4 and Label8 by CreateControls.
  PerField<FieldControls> controls_;
  // True while the window itself puts texts into the boxes: no typing.
  bool showing_ = false;
  StatusPicture status_picture_ = StatusPicture::kIdle;
  std::function<void()> exit_action_;
};

}  // namespace s13pk
