# Building programs that use rgui for a web browser with emscripten. rgui's
# own build includes this whenever it is configured with emscripten's
# toolchain (emcmake cmake, or the web preset), also when another project
# brings rgui in with add_subdirectory or FetchContent, so that project can
# call:
#
#   rgui_web_program(<target> [TITLE <page title>] [KEEP_FILES])
#
# <target> is an executable linked to rgui::rgui. It becomes a static folder
# <build>/site/<target>/ with index.html, <target>.js and <target>.wasm that
# any static file server can serve, and the folder glyphs/ with the font's
# glyphs beyond code page 437 and their licence, which the page loads as it
# first draws them (a block of 256 code points in each file; without them,
# those characters stay boxes). The page is titled <page title> (the
# target's name when none is given) until the program names its window with
# setWindowTitle().
#
# Every program, the toolkit's own as well, is linked with the options below
# and no others, and its JavaScript minified by the Closure Compiler where
# one is found (see RGUI_CLOSURE_COMPILER). Without KEEP_FILES the page has
# no file system (what the program prints to stdout and stderr still
# reaches the browser's console): it would cost some 23 KB of JavaScript
# (60 KB unminified) that a program without files never uses. With
# KEEP_FILES the program's working directory (/home/web_user) is kept in
# the browser's storage, so the files it writes there outlive a reload (the
# game keeps its save file so).

set(RGUI_BROWSER_LIBRARY "${CMAKE_CURRENT_LIST_DIR}/../rgui/display/backends/browser/browser_backend.js")

# Every program linking rgui in the browser: its blocking main loop stays as
# it is, since sleepMs() gives the page its turn through an asynchronous wait,
# which unwinds and rewinds the stack (asyncify). Every function that may be
# on the stack then is instrumented, the virtual calls into the backend
# included (asyncify's default for indirect calls). The page side's own
# pause, which input ends, sleeps too. emscripten's small allocator
# (emmalloc) keeps every page some 8 KB smaller than its default one. The
# page (web/index.html.in) hands the program no settings through `Module`
# (print, arguments, locateFile, ...), and every browser the page runs in
# decodes text itself (TextDecoder): the code for either is left out, some
# 2 KB of JavaScript; so is the code that sets errno from JavaScript, which
# only the clock's answer to an unknown clock would use. A build for size
# (MinSizeRel) is linked for the smallest code (-Oz), which keeps some
# 1.5 KB more off every page.
target_link_options(rgui INTERFACE
  -sASYNCIFY
  -sASYNCIFY_IMPORTS=rgui_page_wait
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH
  -sMALLOC=emmalloc
  -sINCOMING_MODULE_JS_API=[]
  -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0
  $<$<CONFIG:MinSizeRel>:-Oz>
  "SHELL:--js-library ${RGUI_BROWSER_LIBRARY}")
set_property(TARGET rgui APPEND PROPERTY INTERFACE_LINK_DEPENDS "${RGUI_BROWSER_LIBRARY}")

# Google's Closure Compiler, which emscripten runs on a page's JavaScript to
# make it less than half as large (the game's, some 97 KB with the file
# system, to some 42 KB). rgui's own copy is installed with npm from
# web/package.json (`npm ci --prefix web`, as tests/web/run.sh does); one on
# the PATH serves as well. Without it, pages are built as they are, only
# larger. It minifies builds for size (MinSizeRel) and Release builds; a
# debug build's page stays readable.
find_program(RGUI_CLOSURE_COMPILER google-closure-compiler
  HINTS "${CMAKE_CURRENT_LIST_DIR}/../web/node_modules/.bin"
  DOC "Google's Closure Compiler, which makes the pages' JavaScript smaller")

# The working directory kept in the browser's storage (IndexedDB), for KEEP_FILES.
set(RGUI_STORAGE_LIBRARY "${CMAKE_CURRENT_LIST_DIR}/../web/persistent_working_directory.js")

function(rgui_web_program target)
  cmake_parse_arguments(PARSE_ARGV 1 RGUI_WEB "KEEP_FILES" "TITLE" "")
  if(NOT RGUI_WEB_TITLE)
    set(RGUI_WEB_TITLE "${target}")
  endif()
  if(RGUI_WEB_KEEP_FILES)
    target_link_options(${target} PRIVATE -sFILESYSTEM=1 -lidbfs.js "SHELL:--js-library ${RGUI_STORAGE_LIBRARY}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${RGUI_STORAGE_LIBRARY}")
  else()
    target_link_options(${target} PRIVATE -sFILESYSTEM=0)
  endif()
  set(folder "${CMAKE_BINARY_DIR}/site/${target}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")
  get_target_property(glyph_folder rgui RGUI_GLYPH_FOLDER)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${folder}/glyphs"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${glyph_folder}" "${folder}/glyphs"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../rgui/display/UNIFONT-LICENSE.txt"
      "${folder}/glyphs/LICENSE.txt"
    VERBATIM)
  # What emscripten's linker is told through its environment: Debian's
  # emscripten runs its JavaScript tools with Debian's node modules, which it
  # finds only through NODE_PATH, and finds the Closure Compiler only when
  # told where it is.
  set(linker_environment "")
  if(EXISTS /usr/share/nodejs/acorn)
    list(APPEND linker_environment "NODE_PATH=/usr/share/nodejs")
  endif()
  if(RGUI_CLOSURE_COMPILER)
    list(APPEND linker_environment "EM_CLOSURE_COMPILER=${RGUI_CLOSURE_COMPILER}")
    target_link_options(${target} PRIVATE "$<$<CONFIG:MinSizeRel,Release>:SHELL:--closure 1>")
  endif()
  if(linker_environment)
    set_target_properties(${target} PROPERTIES
      CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;${linker_environment}")
  endif()
  set(PAGE_TITLE "${RGUI_WEB_TITLE}")
  set(PAGE_SCRIPT "${target}.js")
  # The page's template, found from this file wherever the toolkit lies.
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../web/index.html.in" "${folder}/index.html" @ONLY)
endfunction()
