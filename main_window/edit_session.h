// The window's edit of one officer file, apart from its widgets: the open
// file, its fields as read, what the user typed and in which view, the checks
// that tell whether each text fits, Read, Save, and the files of the folder
// that come next. The window shows what the session says and forwards what
// the user does; everything here can be driven without a widget.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "main_window/folder_order.h"
#include "officer_file/field_layout.h"
#include "officer_file/field_text.h"
#include "officer_file/file_access.h"
#include "officer_file/officer_file.h"

namespace s13pk {

// The biography counter counts no further than four digits show; a longer
// text counts as one byte more than that.
inline constexpr size_t kLargestCountShown = 9999;

// The path as the file system takes it.
std::string NativePath(const QString& path);

// A field's text as the user typed it, and the view it was typed in.
struct TypedText {
  std::string text;
  TextView view;
};

// What a save would make of a field's text as it stands.
struct FieldCheck {
  // The text's bytes as the view counts them while typing (GBK for simplified
  // characters, Big5 for the file's own), at most kLargestCountShown + 1; a
  // biography's line break counts the one byte it is stored as.
  size_t count = 0;
  // False when the text is too long for its field or holds characters the
  // file cannot store: a save is refused.
  bool fits = true;
  // A text too long: the bytes beyond the field's limit, at least 1.
  size_t bytes_over = 0;
  // True when bytes_over is a lower bound: the text was counted no further.
  bool over_at_least = false;
  // The characters the file cannot store, each once, in order, with their
  // code points and stand-ins.
  std::vector<UnstorableCharacter> unstorable;
  // The text as a save would store it, in the file's traditional characters;
  // none when it does not fit or cannot be stored.
  std::optional<std::string> stored_form;
};

// What a save that did not fail came to: the file holds the texts, the user
// kept the file as it is, or the save was refused before the file was
// touched (a text that does not fit, no file open).
enum class SaveOutcome { kSaved, kKeptFileAsItIs, kTextsDoNotFit, kNoFileOpen };

// Tells its view by signals what changed, as a document tells its editor:
// the view shows what the session says and need not remember when to look.
class EditSession : public QObject {
  Q_OBJECT

 public:
  // Runs work off the window's thread and returns once it is done. work
  // touches nothing of the session: it reads or saves a copy, which the
  // session takes over afterwards on its own thread.
  using WorkRunner = std::function<void(const std::function<void()>& work)>;
  // Asked when fields the user changed were also changed on disk since the
  // read: true to overwrite them with the user's texts.
  using AllowOverwriting = std::function<bool(const std::vector<FieldId>& fields)>;

  // Reads and saves through files; runs them through run_work (by default on
  // the calling thread).
  explicit EditSession(FileSystem& files = SystemFileSystem(), WorkRunner run_work = {});
  EditSession(const EditSession&) = delete;
  EditSession& operator=(const EditSession&) = delete;

  // The open file; empty when none.
  const QString& CurrentFilePath() const { return path_; }
  bool HasFile() const { return !path_.isEmpty(); }
  // Where the open file lies among the officer files of its folder, as of
  // the read or the last RefreshPlace; none when it is not among them.
  const std::optional<FolderPlace>& place() const { return place_; }
  // Looks at the folder again, for files added, removed or broken since.
  void RefreshPlace();
  // True while a read or a save runs. The session then takes no command.
  bool busy() const { return busy_; }
  const OfficerFields& fields() const { return fields_; }

  TextView view() const { return view_; }
  // The field's text as the view shows it.
  const std::string& Text(FieldId field) const { return shown_[FieldIndex(field)]; }

  // The user's edit: the field now holds text, typed in the current view.
  void Type(FieldId field, std::string text);

  // Shows the texts in view. What the user typed is kept exactly as typed,
  // and is what a save writes: the view it was typed in shows it as typed,
  // the other shows it as a save would store it (or, where it cannot be
  // stored, character by character), and only an edit there replaces it.
  void SetView(TextView view);

  FieldCheck Check(FieldId field) const;
  // The fields whose texts do not fit, in field order.
  std::vector<FieldId> FieldsNotFitting() const;
  bool AllFit() const { return FieldsNotFitting().empty(); }

  // The fields of the open file whose texts a save would change: none
  // without an open file, as no others could be saved.
  std::vector<FieldId> UnsavedEdits() const;
  bool HasUnsavedEdits() const { return !UnsavedEdits().empty(); }

  // Reads the officer file at path in the current view and makes it the open
  // file, forgetting every edit. On failure nothing changes: the file that
  // was open stays open, with its fields and edits. Not while busy().
  Status Read(const QString& path);

  // Saves the edits into the open file: only the fields the user changed,
  // each as typed in its view. Refused while a text does not fit (see
  // FieldsNotFitting), then without an open file: every text is stored as
  // typed or none. Not while busy().
  // On success the read buffers follow the file, and a field the save did
  // not write shows what the file holds now (another program may have
  // changed it); a written field keeps its text as typed.
  Result<SaveOutcome> Save(const AllowOverwriting& allow_overwriting);

  // The officer file step places after (negative: before) the open one in
  // its folder, in natural order; counted from the last file stepped to
  // whose read failed, so that a broken file is stepped over, never to the
  // open file itself. Empty when there is none.
  QString Neighbour(int step) const;
  // Reads path, a neighbour, as Read does; a failure is remembered for the
  // next step, and the place is looked at again (the file may have broken
  // since the folder was).
  Status StepTo(const QString& path);

 signals:
  // The texts the view shows were replaced: by a read, a save, a switch of
  // view (never by the user's own typing, which the view already shows).
  void textsChanged();
  // The open file, or its place among the files of its folder, changed.
  void fileChanged();
  // A read or a save began (true) or its work ended (false). The command
  // that ran it is still returning when false comes: a slot that starts
  // another command is connected queued.
  void busyChanged(bool busy);

 private:
  std::optional<TypedText> EditOf(FieldId field) const;
  // The edit EditOf gives, encoded as a save would store it (or the save's
  // refusal); none where EditOf gives none.
  std::optional<Result<std::vector<uint8_t>>> EncodedEdit(FieldId field) const;
  TypedText CheckedText(FieldId field) const;
  const FieldEncoder& Encoder(FieldId field, TextView view) const;
  // The officer's names as a save would store them, for the biography.
  std::vector<OfficerName> SavedOfficerNames() const;
  // The field's text encoded as a save would store it, in its view.
  Result<std::vector<uint8_t>> Encoded(FieldId field, const TypedText& text) const;
  void ResetEncoders();
  void RunWork(const std::function<void()>& work);

  FileSystem& files_;
  WorkRunner run_work_;
  QString path_;
  std::optional<FolderPlace> place_;
  // The last neighbour whose read failed; empty after a read that succeeded.
  QString failed_step_;
  bool busy_ = false;
  OfficerFields fields_;
  TextView view_ = TextView::kSimplified;
  // Per field, the text as the view shows it.
  PerField<std::string> shown_;
  // Per field, what the user typed since the last read, kept as typed; empty
  // while the field shows the read buffers.
  PerField<std::optional<TypedText>> typed_;
  // Per view and field, made from the read buffers when first needed after
  // each read and save, so that checks encode against the buffers as a save
  // does without decoding them on every keystroke.
  mutable std::array<PerField<std::optional<FieldEncoder>>, 2> encoders_;
};

}  // namespace s13pk
