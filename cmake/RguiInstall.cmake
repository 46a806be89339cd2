# Installing the toolkit and the two programs.
#
#   cmake --install <build> [--prefix <dir>]
#
# gives lib/librgui.a (or, with BUILD_SHARED_LIBS=ON, a versioned
# librgui.so that exports namespace rgui and nothing else), the public headers
# under include/rgui/, a CMake package (find_package(rgui CONFIG) ->
# rgui::rgui, and rgui::testing, the static testing helpers of
# rgui/testing.hpp), a pkg-config file (rgui.pc), and, where the programs
# are built (RGUI_BUILD_PROGRAMS), bin/numberguess and bin/rgui-gallery with
# desktop entries and icons, and bin/rgui-replay (with the toolkit) where
# giflib is found.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RGUI_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/rgui")

target_include_directories(rgui PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# 0.x releases may change the binary interface with every minor version.
set_target_properties(rgui PROPERTIES
  VERSION "${PROJECT_VERSION}"
  SOVERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}"
  EXPORT_NAME rgui)

get_target_property(RGUI_LIBRARY_TYPE rgui TYPE)
if(RGUI_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
  # The version script exports the names in namespace rgui (with their
  # vtables and type information) and hides everything else; internal
  # namespaces (rgui::font_data, rgui::presenting) are declared with hidden visibility.
  set(RGUI_VERSION_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/rgui.map")
  target_link_options(rgui PRIVATE "LINKER:--version-script=${RGUI_VERSION_SCRIPT}" "LINKER:--no-undefined")
  set_property(TARGET rgui APPEND PROPERTY LINK_DEPENDS "${RGUI_VERSION_SCRIPT}")
  # The installed programs find the installed library wherever the prefix is.
  file(RELATIVE_PATH RGUI_BIN_TO_LIB "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(numberguess numberguess-record rgui-gallery PROPERTIES INSTALL_RPATH "$ORIGIN/${RGUI_BIN_TO_LIB}")
  if(TARGET rgui-replay)
    set_target_properties(rgui-replay PROPERTIES INSTALL_RPATH "$ORIGIN/${RGUI_BIN_TO_LIB}")
  endif()
  set(RGUI_PC_REQUIRES_FIELD "Requires.private")
else()
  # A static library brings its dependencies to every program linking it.
  set(RGUI_PC_REQUIRES_FIELD "Requires")
endif()

# The screen readers' bridge, where it was built.
if(ATK_BRIDGE_FOUND)
  set(RGUI_PC_OPTIONAL_MODULES " atk-bridge-2.0 atk atspi-2 dbus-1")
  set(RGUI_WITH_ATK_BRIDGE TRUE)
else()
  set(RGUI_PC_OPTIONAL_MODULES "")
  set(RGUI_WITH_ATK_BRIDGE FALSE)
endif()

# The X clipboard reader, where it was built.
if(X11_CLIPBOARD_FOUND)
  string(APPEND RGUI_PC_OPTIONAL_MODULES " x11")
  set(RGUI_WITH_X11_CLIPBOARD TRUE)
else()
  set(RGUI_WITH_X11_CLIPBOARD FALSE)
endif()

# The desktop's colour settings through GIO, where it was built.
if(DESKTOP_APPEARANCE_FOUND)
  string(APPEND RGUI_PC_OPTIONAL_MODULES " gio-2.0")
  set(RGUI_WITH_DESKTOP_APPEARANCE TRUE)
else()
  set(RGUI_WITH_DESKTOP_APPEARANCE FALSE)
endif()

# --- The library ------------------------------------------------------------

set_target_properties(rgui_testing PROPERTIES EXPORT_NAME testing OUTPUT_NAME rgui-testing)
target_include_directories(rgui_testing PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

# Two components: Toolkit (the library, headers, packages, licences) and
# Programs (the game and the gallery with their desktop entries, icons and
# manual pages): cmake --install <build> --component Toolkit.
install(TARGETS rgui rgui_testing EXPORT rguiTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Toolkit
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Toolkit
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Toolkit)

# Every header under rgui/ is public but those in internal/ folders, so a new
# widget header installs without an edit. The browser backend exists only in
# emscripten builds, which install nothing.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/rgui/"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/rgui"
  COMPONENT Toolkit
  FILES_MATCHING
  PATTERN "*.hpp"
  PATTERN "internal" EXCLUDE
  PATTERN "browser" EXCLUDE)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/rgui/display/FONT-LICENSE.txt"
  "${PROJECT_SOURCE_DIR}/rgui/display/UNIFONT-LICENSE.txt"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT Toolkit)

# rgui-replay (built where giflib is found) goes with the toolkit: it
# replays and checks recordings of the game and the gallery headless.
if(TARGET rgui-replay)
  install(TARGETS rgui-replay RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Toolkit)
endif()

install(EXPORT rguiTargets NAMESPACE rgui:: DESTINATION "${RGUI_INSTALL_CMAKEDIR}" COMPONENT Toolkit)
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/rguiConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/rguiConfig.cmake"
  INSTALL_DESTINATION "${RGUI_INSTALL_CMAKEDIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/rguiConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/rguiConfig.cmake" "${PROJECT_BINARY_DIR}/rguiConfigVersion.cmake"
  DESTINATION "${RGUI_INSTALL_CMAKEDIR}" COMPONENT Toolkit)

# The pkg-config files find the prefix from their own place (${pcfiledir}),
# so a moved or DESTDIR-staged install still works.
set(RGUI_PC_DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${RGUI_PC_DESTINATION}")
  set(RGUI_PC_TO_PREFIX "")
  set(RGUI_PC_PREFIX_VALUE "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH RGUI_PC_TO_PREFIX "/prefix/${RGUI_PC_DESTINATION}" "/prefix")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(RGUI_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(RGUI_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
foreach(pc rgui rgui-testing)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in" "${PROJECT_BINARY_DIR}/${pc}.pc" @ONLY)
  if(RGUI_PC_PREFIX_VALUE)
    # A library directory outside the prefix: name the prefix itself.
    file(READ "${PROJECT_BINARY_DIR}/${pc}.pc" text)
    string(REPLACE "prefix=\${pcfiledir}/" "prefix=${RGUI_PC_PREFIX_VALUE}" text "${text}")
    file(WRITE "${PROJECT_BINARY_DIR}/${pc}.pc" "${text}")
  endif()
endforeach()
install(FILES "${PROJECT_BINARY_DIR}/rgui.pc" "${PROJECT_BINARY_DIR}/rgui-testing.pc"
  DESTINATION "${RGUI_PC_DESTINATION}" COMPONENT Toolkit)

# --- The programs -----------------------------------------------------------

# Without the programs (RGUI_BUILD_PROGRAMS=OFF) their targets still exist
# for the tests that drive them, but are not built by default: there is
# nothing of theirs to install.
if(NOT RGUI_BUILD_PROGRAMS)
  return()
endif()

install(TARGETS numberguess numberguess-record rgui-gallery RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Programs)
# Started from the desktop menu, the game runs in a folder of its own under
# the user's data directory, where it keeps its save file.
install(PROGRAMS "${PROJECT_SOURCE_DIR}/desktop/numberguess-launcher" DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Programs)
foreach(size 64 128 256)
  foreach(program numberguess rgui-gallery)
    install(FILES "${PROJECT_SOURCE_DIR}/desktop/icons/${program}-${size}.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
      RENAME "${program}.png" COMPONENT Programs)
  endforeach()
endforeach()
# The entries name their programs by absolute path, known only when installing.
install(CODE "
  set(RGUI_DESKTOP_SOURCE_DIR \"${PROJECT_SOURCE_DIR}/desktop\")
  set(RGUI_DESKTOP_OUTPUT_DIR \"${PROJECT_BINARY_DIR}/desktop\")
  set(RGUI_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/RguiDesktopEntries.cmake\")
" COMPONENT Programs)
install(FILES "${PROJECT_BINARY_DIR}/desktop/numberguess.desktop" "${PROJECT_BINARY_DIR}/desktop/rgui-gallery.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT Programs)
install(FILES "${PROJECT_SOURCE_DIR}/man/numberguess.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT Programs)
install(FILES "${PROJECT_SOURCE_DIR}/man/rgui-gallery.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT Programs)
