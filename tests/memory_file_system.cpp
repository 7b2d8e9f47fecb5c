/*
 * Serves reads and writes straight from the byte vectors in the file system's map. An open file
 * holds a reference to its entry, so a write shows in the map at once and to other open files of
 * the same path. The entry and the file system must both outlive the open file.
 */
#include "tests/memory_file_system.h"

#include <algorithm>
#include <cerrno>

namespace s13pk::testing {
namespace {

class MemoryFile final : public OpenFile {
 public:
  MemoryFile(MemoryFileSystem& owner, std::vector<uint8_t>& bytes) : owner_(owner), bytes_(bytes) {}

  Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) override {
    *count = offset >= bytes_.size() ? 0 : std::min<size_t>(buffer.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<long>(offset), *count, buffer.begin());
    owner_.bytes_read += *count;
    return Status::Ok();
  }
  Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    // Grows only when the write ends past the last byte: 4 bytes at offset 8 of a 10-byte file
    // make it 12.
    if (offset + bytes.size() > bytes_.size()) bytes_.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<long>(offset));
    owner_.bytes_written += bytes.size();
    return Status::Ok();
  }
  Status Lock(LockKind /*kind*/) override { return Status::Ok(); }
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }

 private:
  MemoryFileSystem& owner_;
  std::vector<uint8_t>& bytes_;
};

}  // namespace

Status MemoryFileSystem::Open(const std::string& path, OpenMode /*mode*/,
                              std::unique_ptr<OpenFile>* file) {
  const auto found = files.find(path);
  // A lookup with find adds no entry, where operator[] would create an empty file.
  if (found == files.end()) return Status::SystemFailure("cannot open", ENOENT);
  *file = std::make_unique<MemoryFile>(*this, found->second);
  return Status::Ok();
}

}  // namespace s13pk::testing
