#include "cli/commands/input_file_system.h"

#include <algorithm>
#include <cstring>

namespace s13pk {
namespace {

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

}  // namespace s13pk
