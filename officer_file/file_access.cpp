#include "officer_file/file_access.h"

#include <vector>

namespace s13pk {

Status ReadWhole(OpenFile& file, const std::function<Status(std::span<const uint8_t>)>& put) {
  std::vector<uint8_t> buffer(64 * 1024);
  for (uint64_t offset = 0;;) {
    size_t got = 0;
    if (Status read = file.ReadAt(offset, buffer, &got); !read.ok()) return read;
    if (got == 0) return Status::Ok();
    if (Status written = put(std::span(buffer).first(got)); !written.ok()) return written;
    offset += got;
  }
}

}  // namespace s13pk
