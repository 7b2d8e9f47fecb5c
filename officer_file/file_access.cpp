/*
 * Turns calls that may move fewer bytes than asked into whole transfers, by calling again at the
 * offset past what has moved; the copy feeds each chunk it reads into the write loop.
 */
#include "officer_file/file_access.h"

#include <vector>

namespace s13pk {

Status ReadInPieces(uint64_t offset, std::span<uint8_t> buffer, size_t* count,
                    const ReadCall& read) {
  *count = 0;
  while (*count < buffer.size()) {
    const Result<size_t> got = read(offset + *count, buffer.subspan(*count));
    if (!got.ok()) return Status::Failure(got.error());
    // Ends as success, so only *count below buffer.size() tells the caller that the data ran out.
    if (got.value() == 0) break;
    *count += got.value();
  }
  return Status::Ok();
}

Status WriteInPieces(uint64_t offset, std::span<const uint8_t> bytes, const WriteCall& write) {
  for (size_t done = 0; done < bytes.size();) {
    const Result<size_t> put = write(offset + done, bytes.subspan(done));
    if (!put.ok()) return Status::Failure(put.error());
    // Retrying a write that moves nothing could loop forever at the same offset.
    if (put.value() == 0) {
      FileAccessError took_nothing;
      took_nothing.write_took_nothing = true;
      return Status::Failure(
          Error{std::move(took_nothing), "write failed: the disk took no bytes"});
    }
    done += put.value();
  }
  return Status::Ok();
}

Status CopyWhole(OpenFile& file, const WriteCall& write) {
  std::vector<uint8_t> buffer(64 * 1024);
  for (uint64_t offset = 0;;) {
    size_t got = 0;
    if (Status read = file.ReadAt(offset, buffer, &got); !read.ok()) return read;
    if (got == 0) return Status::Ok();
    if (Status written = WriteInPieces(offset, std::span(buffer).first(got), write);
        !written.ok()) {
      return written;
    }
    // A 65636-byte file copies as 65536 then 100 bytes; the read at 65636 gets 0 and ends the
    // loop.
    offset += got;
  }
}

}  // namespace s13pk
