// rgui-gallery: the toolkit's widgets on one screen (demo/gallery_screen.cpp
// shows how each is made). Reads no arguments.

#include <cstdio>
#include <string>

#include <rgui/display/display.hpp>
#include <rgui/gui/look.hpp>
#include "demo/gallery_screen.hpp"

int main() {
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "rgui-gallery: %s\n", failure.c_str());
        return 1;
    }
    // The default look; set the Scheme values and SchemeSetByProgram first to theme it.
    rgui::guiApplyScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    if (!root) {
        std::fprintf(stderr, "rgui-gallery: not enough memory\n");
        return 1;
    }
    gallery::GalleryScreen screen = gallery::galleryCreate(*root);
    do {
        rgui::guiUpdate(*root, 0, 1);
        rgui::sleepMs(10);
    } while (gallery::galleryHandle(screen, *root));
    root.reset();
    rgui::closeScreen();
    return 0;
}
