#include "main_window/loading_ahead.h"

#if S13PK_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "officer_file/read_ahead.h"

namespace s13pk {
namespace {

// Where Qt finds fonts through fontconfig, loading its configuration (the
// configuration files and the font caches) is the largest single step of
// the first text; Qt's own call finds it loaded. Elsewhere there is nothing
// to do ahead.
void LoadFontConfiguration() {
#if S13PK_FONTCONFIG
  FcInit();
#endif
}

}  // namespace

LoadingAhead::LoadingAhead(std::optional<TextView> read_view)
    : thread_([this, read_view] {
        LoadFontConfiguration();
        fonts_.set_value();
        if (read_view) LoadAheadOfReading(*read_view);
      }) {}

void LoadingAhead::WaitForFonts() {
  if (fonts_loaded_.valid()) fonts_loaded_.get();
}

}  // namespace s13pk
