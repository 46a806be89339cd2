// rgui-gallery: a tour of the toolkit's widgets on four pages, switched from
// the menu bar (demo/gallery_screen.cpp shows how each is made and driven).
// Reads no arguments.

#include <cstdio>
#include <string>

#include <rgui/display/display.hpp>
#include <rgui/gui/look.hpp>
#include "demo/gallery_screen.hpp"

int main() {
    rgui::setWindowTitle("rgui-Galerie");
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "rgui-gallery: %s\n", failure.c_str());
        return 1;
    }
    // The default look; set the Scheme values and SchemeSetByProgram first to theme it.
    rgui::guiApplyScheme();
    gallery::Gallery gallery;
    if (!gallery::galleryShowPage(gallery, gallery::PageButtons)) {
        std::fprintf(stderr, "rgui-gallery: not enough memory\n");
        return 1;
    }
    do {
        rgui::guiUpdate(*gallery.root, 0, 1);
        rgui::sleepMs(10);
    } while (gallery::galleryHandle(gallery));
    gallery.root.reset();
    rgui::closeScreen();
    return 0;
}
