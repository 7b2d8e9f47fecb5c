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

# s13pk_link_windows_program(TARGET): a program that runs from any folder
# with nothing beside it. The GCC runtime is linked in; against the kit's
# static Qt, so are Qt and the plugins the window needs (the Windows
# platform and its native style; the pictures need no image plugin).
# Against Qt's DLLs the runtime stays shared, as Qt's DLLs use it.
function(s13pk_link_windows_program target)
  set(qt_static FALSE)
  if(TARGET Qt6::Core)
    get_target_property(qt_type Qt6::Core TYPE)
    if(qt_type STREQUAL "STATIC_LIBRARY")
      set(qt_static TRUE)
    endif()
  endif()
  if(NOT TARGET Qt6::Core OR qt_static)
    # Unused functions of the static libraries (Qt's are built each in a
    # section of its own) stay out of the program.
    target_link_options(${target} PRIVATE -static -Wl,--gc-sections)
  endif()
  if(qt_static AND TARGET Qt6::Gui)
    qt_import_plugins(${target}
      INCLUDE_BY_TYPE platforms Qt6::QWindowsIntegrationPlugin
      INCLUDE_BY_TYPE styles Qt6::QWindowsVistaStylePlugin
      EXCLUDE_BY_TYPE imageformats)
  endif()
endfunction()
