// A window in its own green look where the user asked the system for no
// other colours, and in the toolkit's dark, higher-contrast or forced
// colours where they did, changing live. The toggle button keeps the dark
// scheme whatever the system asks. Close the window to quit.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>

// The program's choice for each wish: green where nothing is asked, the
// toolkit's own scheme for every other wish.
rgui::Scheme greenScheme(const rgui::Appearance& wish) {
    if (wish != rgui::Appearance{}) return rgui::schemeForAppearance(wish);
    rgui::Scheme green = rgui::defaultScheme();
    green.face = 0xFF64C819;
    green.menuFace = green.face;
    return green;
}

int main() {
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "schemes: %s\n", failure.c_str());
        return 1;
    }
    rgui::guiFollowSystemScheme(greenScheme);
    rgui::guiApplyScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* alwaysDark =
        root ? rgui::toggleButtonCreate(*root, 20, 20, 200, 30, 0, "Follow the system", "Always dark") : nullptr;
    if (!alwaysDark) return 1;
    rgui::widgetShow(*alwaysDark);
    // Drawn in the default colours, so it changes with the scheme too.
    rgui::drawText(20, 70, "Ask your desktop for a dark look.");
    while (!root->quitRequested) {
        rgui::guiUpdate(*root, 1, 1);
        if (root->clickedWidget != alwaysDark) continue;
        if (rgui::widgetPressed(*alwaysDark))
            rgui::guiFixScheme(rgui::darkScheme());
        else
            rgui::guiFollowSystemScheme(greenScheme);
    }
    root.reset();
    rgui::closeScreen();
    return 0;
}
