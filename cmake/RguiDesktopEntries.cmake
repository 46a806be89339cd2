# Run by `cmake --install`: writes the desktop entries with the absolute
# paths of the installed programs. Expects RGUI_DESKTOP_SOURCE_DIR,
# RGUI_DESKTOP_OUTPUT_DIR and RGUI_INSTALL_BINDIR; CMAKE_INSTALL_PREFIX is the
# prefix being installed to.

if(IS_ABSOLUTE "${RGUI_INSTALL_BINDIR}")
  set(bindir "${RGUI_INSTALL_BINDIR}")
else()
  set(bindir "${CMAKE_INSTALL_PREFIX}/${RGUI_INSTALL_BINDIR}")
endif()

# A program path as one argument of an Exec line: plain when it holds only
# safe characters, else quoted, with the characters the quotes reserve
# escaped for the Exec line and once more for the entry's string syntax.
function(rgui_exec_argument path out)
  if(path MATCHES "^[A-Za-z0-9/._+-]+$")
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "%" "%%" quoted "${path}")
  string(REPLACE "\\" "\\\\\\\\" quoted "${quoted}")
  string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\\\`" quoted "${quoted}")
  string(REPLACE "$" "\\\\$" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

rgui_exec_argument("${bindir}/numberguess-launcher" NUMBERGUESS_EXEC)
rgui_exec_argument("${bindir}/rgui-gallery" GALLERY_EXEC)
configure_file("${RGUI_DESKTOP_SOURCE_DIR}/numberguess.desktop.in" "${RGUI_DESKTOP_OUTPUT_DIR}/numberguess.desktop" @ONLY)
configure_file("${RGUI_DESKTOP_SOURCE_DIR}/rgui-gallery.desktop.in" "${RGUI_DESKTOP_OUTPUT_DIR}/rgui-gallery.desktop" @ONLY)
