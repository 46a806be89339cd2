# The browser build, configured with emscripten's toolchain (the web preset,
# or emcmake cmake): the game and the gallery each become a static folder
# site/<program>/ with index.html, <program>.js and <program>.wasm that any
# static file server can serve. They run in the browser as they are; only
# the display backend (browser_backend) and where files live differ.

# The desktop tests and benchmarks need the desktop; the browser programs are
# tested in a real browser (tests/web).
set(RGUI_BUILD_TESTS OFF)
set(RGUI_BUILD_BENCHMARKS OFF)

# The programs' blocking main loops stay as they are: sleepMs() gives the
# page its turn through an asynchronous wait, which unwinds and rewinds the stack
# (asyncify). Every function that may be on the stack then is instrumented,
# the virtual calls into the backend included (asyncify's default for
# indirect calls). The page side's own pause, which input ends, sleeps too.
set(RGUI_BROWSER_LIBRARY ${CMAKE_CURRENT_SOURCE_DIR}/rgui/display/browser_backend.js)
target_link_options(rgui INTERFACE
  -sASYNCIFY
  -sASYNCIFY_IMPORTS=rgui_page_wait
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH
  "SHELL:--js-library ${RGUI_BROWSER_LIBRARY}")
set_property(TARGET rgui APPEND PROPERTY INTERFACE_LINK_DEPENDS ${RGUI_BROWSER_LIBRARY})

# One static folder per program; `title` is the program's name on the page.
function(rgui_web_program target title)
  set(folder ${CMAKE_BINARY_DIR}/site/${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder}
    CXX_LINKER_LAUNCHER "${RGUI_WEB_LINKER_LAUNCHER}")
  set(PAGE_TITLE "${title}")
  set(PAGE_SCRIPT "${target}.js")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html.in ${folder}/index.html @ONLY)
endfunction()

# Debian's emscripten runs its JavaScript tools with Debian's node modules.
if(EXISTS /usr/share/nodejs/acorn)
  set(RGUI_WEB_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

rgui_web_program(numberguess "Zahlenraten")
rgui_web_program(rgui-gallery "rgui-Galerie")

# The game's working directory, where Savefile.sav lives, is kept in the
# browser's storage (IndexedDB), so a saved game outlives a reload.
set(RGUI_STORAGE_LIBRARY ${CMAKE_CURRENT_SOURCE_DIR}/web/persistent_working_directory.js)
target_link_options(numberguess PRIVATE -lidbfs.js "SHELL:--js-library ${RGUI_STORAGE_LIBRARY}")
set_property(TARGET numberguess APPEND PROPERTY LINK_DEPENDS ${RGUI_STORAGE_LIBRARY})
