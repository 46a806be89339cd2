#pragma once

// The gallery's one screen: every widget kind of the toolkit, each block
// creating, showing and reacting to one kind. main() in gallery.cpp runs it
// in the window; the tests run it headless and compare its picture.

#include <rgui/gui/gui.hpp>

namespace gallery {

struct GalleryScreen {
    rgui::Widget* activeButton = nullptr;
    rgui::Widget* pressedButton = nullptr;
    rgui::Widget* disabledButton = nullptr;
    rgui::Widget* textField = nullptr;
    rgui::Widget* quitButton = nullptr;
    int clicks = 0;
};

// Draws the labels and creates and shows the widgets, on a screen to which
// the scheme was just applied. Members stay null when memory is short.
GalleryScreen galleryCreate(rgui::GuiRoot& root);

// Reacts to what the last guiUpdate() reported; false once the user quits.
bool galleryHandle(GalleryScreen& screen, const rgui::GuiRoot& root);

}  // namespace gallery
