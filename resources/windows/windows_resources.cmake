# s13pk_add_windows_resources(TARGET DESCRIPTION): gives a program its
# manifest, its version resource and the icons (the program's first, the
# officer file type's second, for the installer's file association).
function(s13pk_add_windows_resources target description)
  set(S13PK_PROGRAM ${target})
  set(S13PK_PROGRAM_DESCRIPTION "${description}")
  set(S13PK_WINDOWS_RESOURCES ${PROJECT_SOURCE_DIR}/resources/windows)
  set(S13PK_PROGRAM_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${S13PK_WINDOWS_RESOURCES}/s13pk.manifest ${S13PK_PROGRAM_MANIFEST} @ONLY)
  configure_file(${S13PK_WINDOWS_RESOURCES}/s13pk.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc
                 @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${S13PK_PROGRAM_MANIFEST} ${S13PK_WINDOWS_RESOURCES}/s13pk-editor.ico
               ${S13PK_WINDOWS_RESOURCES}/s13pk-officer-file.ico)
endfunction()
