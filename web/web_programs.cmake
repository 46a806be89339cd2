# The game and the gallery for the browser, built as any program on rgui is
# (cmake/RguiWeb.cmake holds the recipe and the link options): each becomes a
# static folder site/<program>/ with index.html, <program>.js and
# <program>.wasm that any static file server can serve. They run in the
# browser as they are; only the display backend (browser_backend) and where
# files live differ.

# The game's working directory, where Savefile.sav lives, is kept in the
# browser's storage (IndexedDB), so a saved game outlives a reload.
rgui_web_program(numberguess KEEP_FILES)
rgui_web_program(rgui-gallery)
