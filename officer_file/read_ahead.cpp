#include "officer_file/read_ahead.h"

#include "text_codec/chinese_mapping.h"
#include "text_codec/code_page.h"

namespace s13pk {

void LoadAheadOfReading(TextView view) {
  LoadCodePageTables();
  // A failure is left for the read to report, when it loads the mapping.
  if (view == TextView::kSimplified) static_cast<void>(LoadMapping(Mapping::kToSimplified));
}

}  // namespace s13pk
