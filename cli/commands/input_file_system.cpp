#include "cli/commands/input_file_system.h"

#include <algorithm>
#include <cstring>

#include "cli/edits/field_texts.h"
#include "cli/edits/text_input.h"
#include "cli/reporter.h"

namespace s13pk {
namespace {

// An officer file is read only as far as its fields; 64 KiB holds any.
constexpr size_t kOfficerInputCap = 64 * 1024;

class InputFile : public OpenFile {
 public:
  explicit InputFile(const std::string& bytes) : bytes_(bytes) {}

  Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) override {
    const size_t start = std::min<uint64_t>(offset, bytes_.size());
    *count = std::min(buffer.size(), bytes_.size() - start);
    std::memcpy(buffer.data(), bytes_.data() + start, *count);
    return Status::Ok();
  }
  Status WriteAt(uint64_t, std::span<const uint8_t>) override {
    return Status::Failure("standard input cannot be written");
  }
  // Nothing else can reach these bytes.
  Status Lock(LockKind) override { return Status::Ok(); }
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }

 private:
  const std::string& bytes_;
};

}  // namespace

Status InputFileSystem::Open(const std::string&, OpenMode mode, std::unique_ptr<OpenFile>* file) {
  if (mode != OpenMode::kReadOnly) return Status::Failure("standard input cannot be written");
  *file = std::make_unique<InputFile>(bytes_);
  return Status::Ok();
}

StandardInput ReadStandardInput(const std::vector<std::string>& files) {
  StandardInput input;
  if (std::find(files.begin(), files.end(), "-") == files.end()) return input;
  Result<std::string> bytes = ReadInput("-", kOfficerInputCap, Overflow::kKeepCap);
  if (bytes.ok()) {
    input.file_system.emplace(std::move(bytes).value());
  } else {
    input.status = ExitStatusOf(bytes.error());
    input.message = MessageLine(InputName("-"), bytes.error().reason);
  }
  return input;
}

}  // namespace s13pk
