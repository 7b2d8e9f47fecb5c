#include "text_codec/memory_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#endif

namespace s13pk {

#ifdef _WIN32
MemoryFile::MemoryFile(std::string_view bytes) {
  int ends[2];
  if (_pipe(ends, 1 << 16, _O_BINARY | _O_NOINHERIT) != 0) return;
  file_ = _fdopen(ends[0], "rb");
  if (!file_) {
    _close(ends[0]);
    _close(ends[1]);
    return;
  }
  writer_ = std::thread([end = ends[1], bytes] {
    for (size_t at = 0; at < bytes.size();) {
      const unsigned piece = static_cast<unsigned>(std::min<size_t>(bytes.size() - at, 1 << 16));
      const int written = _write(end, bytes.data() + at, piece);
      // A reader that stopped early has closed its end: nothing more to do.
      if (written <= 0) break;
      at += static_cast<size_t>(written);
    }
    _close(end);
  });
}

MemoryFile::~MemoryFile() {
  // Closing the reading end first ends a writer the reader left halfway.
  if (file_) std::fclose(file_);
  if (writer_.joinable()) writer_.join();
}
#else
MemoryFile::MemoryFile(std::string_view bytes)
    : file_(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb")) {}

MemoryFile::~MemoryFile() {
  if (file_) std::fclose(file_);
}
#endif

}  // namespace s13pk
