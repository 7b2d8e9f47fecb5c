#include "main_window/edit_session.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#include "text_codec/code_page.h"
#include "text_codec/gb2big.h"

namespace s13pk {
namespace {

// The checks count bytes as the view's text is typed: GBK for simplified
// characters, Big5 for the file's own.
CodePage CountedCodePage(TextView view) {
  return view == TextView::kTraditional ? CodePage::k950 : CodePage::k936;
}

size_t CountUtf8Characters(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TextRole RoleOf(FieldId field) {
  return field == FieldId::kSurname ? TextRole::kSurname : TextRole::kGeneral;
}

// The traditional view maps nothing: a simplified character typed there
// (当) is kept as typed, and Big5 lacks it. What to type instead is its
// traditional form (當), ahead of any variant of it (噹).
void OfferTraditionalForms(std::vector<UnstorableCharacter>& characters, TextRole role) {
  for (UnstorableCharacter& c : characters) {
    const std::string traditional = ToTraditional(c.character, role);
    if (traditional != c.character && CharactersWithoutBig5(traditional, role).empty()) {
      c.stand_in = traditional;
    }
  }
}

// A field's text, typed in the encoder's view, as view `to` shows it. A
// text as the read buffers have it is shown as stored; an edit is shown as a
// save would store it. A text a save would refuse as too long or for
// characters Big5 lacks is mapped character by character instead.
std::string TextInView(FieldId field, const std::string& text, const FieldEncoder& encoder,
                       const Result<std::vector<uint8_t>>& encoded, const OfficerFields& fields,
                       TextView to) {
  if (text == encoder.old_display()) return RecordedText(fields, field, to);
  if (encoded.ok()) return FieldBytesToDisplay(field, encoded.value(), to);
  // The mapping stops at a NUL; such a text stays as it is, for the save to
  // refuse by name.
  if (encoded.error().kind() == ErrorKind::kInvalidText) return text;
  if (to == TextView::kSimplified) return ToSimplified(text);
  return ToTraditional(text, RoleOf(field));
}

}  // namespace

std::string NativePath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

EditSession::EditSession(FileSystem& files, WorkRunner run_work)
    : files_(files), run_work_(std::move(run_work)) {
  InitFieldPositions(fields_);
  if (!run_work_) run_work_ = [](const std::function<void()>& work) { work(); };
}

void EditSession::RunWork(const std::function<void()>& work) {
  busy_ = true;
  emit busyChanged(true);
  run_work_(work);
  busy_ = false;
  emit busyChanged(false);
}

const FieldEncoder& EditSession::Encoder(FieldId field, TextView view) const {
  std::optional<FieldEncoder>& encoder = encoders_[static_cast<size_t>(view)][FieldIndex(field)];
  if (!encoder) {
    // The biography read converts with the names read beside it.
    encoder.emplace(field, ReadTextBytes(fields_, field), view,
                    field == FieldId::kBiography ? OfficerNamesOf(ReadNameBytes(fields_))
                                                 : std::vector<OfficerName>{});
  }
  return *encoder;
}

// A name field's edit stores what it encodes to; one a save would refuse,
// or none, leaves the name the file holds.
std::vector<OfficerName> EditSession::SavedOfficerNames() const {
  PerField<std::span<const uint8_t>> bytes = ReadNameBytes(fields_);
  PerField<std::vector<uint8_t>> edited;
  for (const FieldId name : kNameFields) {
    std::optional<Result<std::vector<uint8_t>>> encoded = EncodedEdit(name);
    if (!encoded || !encoded->ok()) continue;
    edited[FieldIndex(name)] = std::move(encoded->value());
    bytes[FieldIndex(name)] = edited[FieldIndex(name)];
  }
  return OfficerNamesOf(bytes);
}

Result<std::vector<uint8_t>> EditSession::Encoded(FieldId field, const TypedText& text) const {
  const FieldEncoder& encoder = Encoder(field, text.view);
  if (field != FieldId::kBiography) return encoder.Encode(text.text);
  return encoder.Encode(text.text, SavedOfficerNames());
}

void EditSession::ResetEncoders() {
  for (auto& view_encoders : encoders_) {
    for (std::optional<FieldEncoder>& encoder : view_encoders) encoder.reset();
  }
}

void EditSession::Type(FieldId field, std::string text) {
  shown_[FieldIndex(field)] = text;
  typed_[FieldIndex(field)] = TypedText{std::move(text), view_};
}

// The text a save would write for the field, as typed: what the user typed,
// in the view it was typed in, or else what the view shows of the file.
TypedText EditSession::CheckedText(FieldId field) const {
  const std::optional<TypedText>& typed = typed_[FieldIndex(field)];
  return typed ? *typed : TypedText{shown_[FieldIndex(field)], view_};
}

FieldCheck EditSession::Check(FieldId field) const {
  FieldCheck check;
  const TypedText checked = CheckedText(field);
  const size_t limit = FieldTextLimit(field);
  const std::string stored_breaks = CountedText(field, checked.text);
  // Every character takes at least a byte: a text of more characters than
  // the counter shows is over the limit without being encoded.
  if (CountUtf8Characters(stored_breaks) > kLargestCountShown) {
    check.count = kLargestCountShown + 1;
    check.fits = false;
    check.bytes_over = check.count - limit;
    check.over_at_least = true;
    return check;
  }
  check.count =
      CountCodePageBytes(CountedCodePage(checked.view), stored_breaks, kLargestCountShown);
  const Result<std::vector<uint8_t>> encoded = Encoded(field, checked);
  if (encoded.ok()) {
    check.stored_form = FieldBytesToDisplay(field, encoded.value(), TextView::kTraditional);
  } else if (const auto* unencodable = encoded.error().GetIf<UnencodableError>()) {
    check.unstorable = unencodable->characters;
    if (checked.view == TextView::kTraditional) {
      OfferTraditionalForms(check.unstorable, RoleOf(field));
    }
  }
  // Too long as typed, or as stored (a character can take more bytes in Big5).
  const auto* too_long = encoded.ok() ? nullptr : encoded.error().GetIf<TextTooLongError>();
  const size_t stored_count = too_long ? std::max(too_long->byte_count, check.count) : check.count;
  if (stored_count > limit) {
    check.bytes_over = stored_count - limit;
    check.over_at_least = stored_count > kLargestCountShown;
  }
  check.fits = check.bytes_over == 0 && check.unstorable.empty();
  return check;
}

std::vector<FieldId> EditSession::FieldsNotFitting() const {
  std::vector<FieldId> fields;
  for (const FieldId field : kAllFields) {
    if (!Check(field).fits) fields.push_back(field);
  }
  return fields;
}

// What the user typed into the field, unless saving it would store what the
// read buffers hold: the text read, or typed back, or the text of a save
// that shows differently in its view (髮 typed in the simplified view shows
// as 发 once saved).
std::optional<TypedText> EditSession::EditOf(FieldId field) const {
  if (!EncodedEdit(field)) return std::nullopt;
  return typed_[FieldIndex(field)];
}

std::optional<Result<std::vector<uint8_t>>> EditSession::EncodedEdit(FieldId field) const {
  const std::optional<TypedText>& typed = typed_[FieldIndex(field)];
  if (!typed || SameFieldText(field, typed->text, RecordedText(fields_, field, typed->view))) {
    return std::nullopt;
  }
  Result<std::vector<uint8_t>> encoded = Encoded(field, *typed);
  const std::span<const uint8_t> stored = ReadTextBytes(fields_, field);
  if (encoded.ok() &&
      std::equal(encoded.value().begin(), encoded.value().end(), stored.begin(), stored.end())) {
    return std::nullopt;
  }
  return encoded;
}

std::vector<FieldId> EditSession::UnsavedEdits() const {
  std::vector<FieldId> edited;
  if (!HasFile()) return edited;
  for (const FieldId field : kAllFields) {
    if (EditOf(field)) edited.push_back(field);
  }
  return edited;
}

void EditSession::SetView(TextView view) {
  if (view == view_) return;
  for (const FieldId field : kAllFields) {
    const std::optional<TypedText>& typed = typed_[FieldIndex(field)];
    std::string& shown = shown_[FieldIndex(field)];
    if (!typed) {
      shown = RecordedText(fields_, field, view);
    } else if (typed->view == view) {
      shown = typed->text;
    } else {
      shown = TextInView(field, typed->text, Encoder(field, typed->view), Encoded(field, *typed),
                         fields_, view);
    }
  }
  view_ = view;
  emit textsChanged();
}

Status EditSession::Read(const QString& path) {
  // The read fills a copy of the buffers: the window's thread may look at
  // the session while it runs, and a failed read must leave them as they are.
  OfficerFields read_fields = fields_;
  std::optional<Result<OfficerTexts>> read;
  RunWork([&, native = NativePath(path), view = view_] {
    read = ReadOfficerFile(read_fields, native, view, files_);
  });
  if (!read->ok()) return Status::Failure(read->error());
  fields_ = read_fields;
  path_ = path;
  // Here rather than with the read: the folder's order is the user's
  // language's, and Qt's collation is kept on the window's thread.
  place_ = PlaceInFolder(path);
  failed_step_.clear();
  typed_ = {};
  ResetEncoders();
  for (const FieldId field : kAllFields) shown_[FieldIndex(field)] = read->value().Text(field);
  emit fileChanged();
  emit textsChanged();
  return Status::Ok();
}

Result<SaveOutcome> EditSession::Save(const AllowOverwriting& allow_overwriting) {
  if (!AllFit()) return SaveOutcome::kTextsDoNotFit;
  if (!HasFile()) return SaveOutcome::kNoFileOpen;
  FieldEdits edits;
  SaveOptions options;
  options.view = view_;
  for (const FieldId field : kAllFields) {
    if (const std::optional<TypedText> edit = EditOf(field)) {
      edits[FieldIndex(field)] = edit->text;
      options.typed_in[FieldIndex(field)] = edit->view;
    }
  }
  // Each round either ends or allows overwriting at least one more field.
  for (size_t round = 0; round <= std::size(kAllFields); ++round) {
    OfficerFields saved_fields = fields_;
    std::optional<Result<SaveSummary>> saved;
    RunWork([&, native = NativePath(path_)] {
      saved = SaveOfficerFile(native, edits, &saved_fields, options, files_);
    });
    if (const auto* conflict = saved->ok() ? nullptr : saved->error().GetIf<ConflictError>()) {
      if (!allow_overwriting(conflict->fields)) return SaveOutcome::kKeptFileAsItIs;
      for (const FieldId field : conflict->fields) {
        options.overwrite_changes_on_disk[FieldIndex(field)] = true;
      }
      continue;
    }
    if (!saved->ok()) return saved->error();
    fields_ = saved_fields;
    ResetEncoders();
    // A field the save did not write shows what the file holds now, as read
    // under the save's lock: another program may have changed it, or the
    // user typed back the text that was read.
    for (const FieldId field : kAllFields) {
      if (saved->value().written[FieldIndex(field)]) continue;
      typed_[FieldIndex(field)].reset();
      shown_[FieldIndex(field)] = RecordedText(fields_, field, view_);
    }
    emit textsChanged();
    return SaveOutcome::kSaved;
  }
  return SaveOutcome::kKeptFileAsItIs;
}

QString EditSession::Neighbour(int step) const {
  if (!HasFile()) return QString();
  if (failed_step_.isEmpty()) return FileBeside(path_, step);
  // Back over the broken file lies the open one: the step goes on past it.
  const QString beside = FileBeside(failed_step_, step);
  return QFileInfo(beside) == QFileInfo(path_) ? FileBeside(path_, step) : beside;
}

void EditSession::RefreshPlace() {
  if (!HasFile()) return;
  std::optional<FolderPlace> place = PlaceInFolder(path_);
  if (place == place_) return;
  place_ = place;
  emit fileChanged();
}

Status EditSession::StepTo(const QString& path) {
  Status read = Read(path);
  if (!read.ok()) {
    failed_step_ = path;
    RefreshPlace();
  }
  return read;
}

}  // namespace s13pk
