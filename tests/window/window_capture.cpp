// Writes what a window shows in a rectangle as a PNG picture, so a test can
// compare it pixel for pixel with the headless replay of the same session.
// Usage: window_capture <window id> <x> <y> <width> <height> <picture.png>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "x11_pixels.hpp"

#include <rgui/display/png_file.hpp>

using window_test::channel;
using window_test::parse;

int main(int argc, char** argv) {
    unsigned long window = 0, x = 0, y = 0, width = 0, height = 0;
    if (argc != 7 || !parse(argv[1], window) || !parse(argv[2], x) || !parse(argv[3], y) || !parse(argv[4], width) ||
        !parse(argv[5], height) || width == 0 || height == 0 || width > 4096 || height > 4096) {
        std::fprintf(stderr, "usage: window_capture <window id> <x> <y> <width> <height> <picture.png>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_capture: cannot open the X display\n");
        return 1;
    }
    XImage* image = XGetImage(display, window, static_cast<int>(x), static_cast<int>(y), static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "window_capture: cannot read the window\n");
        XCloseDisplay(display);
        return 1;
    }
    rgui::Image picture(static_cast<int>(width), static_cast<int>(height));
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            picture.setPixel(column, row,
                             0xFF000000u | channel(pixel, image->red_mask) << 16 |
                                 channel(pixel, image->green_mask) << 8 | channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    if (!rgui::writePng(picture, argv[6])) {
        std::fprintf(stderr, "window_capture: cannot write %s\n", argv[6]);
        return 1;
    }
    return 0;
}
