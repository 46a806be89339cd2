// A program of one's own for the browser and the desktop alike: a button
// that counts its clicks. docs/web.md shows how to build it for the browser.

#include <string>

#include <rgui/rgui.hpp>

int main() {
    rgui::setWindowTitle(rgui::utf8ToCodePage437("Zähler"));  // the page's title in a browser
    if (!rgui::openScreen()) return 1;
    rgui::guiApplyScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* count = rgui::buttonCreate(*root, 30, 30, 200, 40, "+1");
    if (!root || !count) return 1;
    rgui::widgetShow(*count);
    int clicks = 0;
    while (!root->quitRequested) {
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == count) {
            ++clicks;
            rgui::fillRect(30, 90, 300, 16, rgui::SchemeFace);
            rgui::drawText(30, 90, rgui::utf8ToCodePage437("Klicks: ") + std::to_string(clicks));
        }
        rgui::sleepMs(10);
    }
    root.reset();
    rgui::closeScreen();
    return 0;
}
