# The game and the gallery for the browser (cmake/RguiWeb.cmake holds the
# recipe): each becomes a static folder site/<program>/ with index.html,
# <program>.js and <program>.wasm that any static file server can serve. They
# run in the browser as they are; only the display backend (browser_backend)
# and where files live differ.

rgui_web_program(numberguess)
rgui_web_program(rgui-gallery)

# The game's working directory, where Savefile.sav lives, is kept in the
# browser's storage (IndexedDB), so a saved game outlives a reload.
set(RGUI_STORAGE_LIBRARY ${CMAKE_CURRENT_SOURCE_DIR}/web/persistent_working_directory.js)
target_link_options(numberguess PRIVATE -lidbfs.js "SHELL:--js-library ${RGUI_STORAGE_LIBRARY}")
set_property(TARGET numberguess APPEND PROPERTY LINK_DEPENDS ${RGUI_STORAGE_LIBRARY})
