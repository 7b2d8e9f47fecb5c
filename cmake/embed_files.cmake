# s13pk_embed_files(TARGET GROUP NAME=PATH...): carries each file PATH in
# TARGET's read-only data under NAME, listed by the function
# s13pk::GROUP() (declared in base/embedded_files.h). The assembler copies
# the bytes (.incbin): no build step turns megabytes into C++ text, and the
# compiler cache, which cannot see the files, leaves the source uncached.
# The assembly stands first in its file and ends in .text, where the
# compiler's own output begins (PE's assembler has no .previous).
function(s13pk_embed_files target group)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${group}.cpp)
  set(assembly "")
  set(entries "")
  set(paths "")
  set(index 0)
  if(WIN32)
    set(section ".section .rdata,\\\"dr\\\"")
  else()
    set(section ".section .rodata")
  endif()
  foreach(file ${ARGN})
    string(REGEX MATCH "^[^=]+" name ${file})
    string(REGEX REPLACE "^[^=]+=" "" path ${file})
    set(symbol s13pk_${group}_${index})
    string(APPEND assembly
      "    \"${section}\\n.balign 16\\n.globl ${symbol}\\n${symbol}:\\n\"\n"
      "    \".incbin \\\"${path}\\\"\\n.globl ${symbol}_end\\n${symbol}_end:\\n.text\\n\"\n")
    string(APPEND entries
      "extern \"C\" const char ${symbol}[];\nextern \"C\" const char ${symbol}_end[];\n")
    list(APPEND names "{\"${name}\", ${symbol}, ${symbol}_end}")
    list(APPEND paths ${path})
    math(EXPR index "${index} + 1")
  endforeach()
  list(JOIN names ",\n      " table)
  file(GENERATE OUTPUT ${source} CONTENT "// Made by the build (cmake/embed_files.cmake).
#include <iterator>

#include \"base/embedded_files.h\"

asm(
${assembly});

${entries}
namespace s13pk {
namespace {

// A file: its name, and where its bytes begin and end.
struct Span {
  const char *name, *begin, *end;
};

}  // namespace

std::span<const EmbeddedFile> ${group}() {
  static const Span spans[] = {
      ${table}};
  static const auto files = [] {
    static EmbeddedFile made[std::size(spans)];
    for (size_t i = 0; i < std::size(spans); ++i) {
      made[i] = {spans[i].name,
                 std::string_view(spans[i].begin, static_cast<size_t>(spans[i].end - spans[i].begin))};
    }
    return std::span<const EmbeddedFile>(made);
  }();
  return files;
}

}  // namespace s13pk
")
  target_sources(${target} PRIVATE ${source})
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${paths}")
endfunction()
