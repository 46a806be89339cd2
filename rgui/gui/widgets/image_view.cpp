/*
 * Keeps a cut copy of a picture in a widget and paints it, or a framed cross when there is none.
 * Creation and imageViewSetImage both go through cutTo, which stores a copy no larger than the
 * widget, so drawing never goes back to the caller's Image. An empty image1 is the one sign for
 * the placeholder, whether a file gave no picture or the copy could not be made.
 */
#include <rgui/gui/widgets/image_view.hpp>

#include <algorithm>
#include <optional>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>
#ifndef __EMSCRIPTEN__
#include <rgui/display/png_file.hpp>
#endif

namespace rgui {
namespace {

// The view's use of the widget's images: the picture as far as the widget
// shows it; none while it shows the placeholder.
std::unique_ptr<Image>& picture(Widget& view) { return view.image1; }
const Image* picture(const Widget& view) { return view.image1.get(); }

// The part of `source` that a widget of this size shows.
std::unique_ptr<Image> cutTo(const Image& source, int width, int height) {
    // The smaller size wins on each axis: a 200 by 50 picture in a 100 by 80 widget becomes a 100
    // by 50 copy.
    const int w = std::min(source.width(), width), h = std::min(source.height(), height);
    std::unique_ptr<Image> cut = createImage(w, h);
    // The callers store this nullptr as the picture, so the view then shows its placeholder.
    if (!cut) return nullptr;
    for (int row = 0; row < h; ++row)
        std::copy_n(source.row(row), w, cut->row(row));
    return cut;
}

// The picture over the screen under the widget: the see-through pixels
// keep what was there.
Image composed(const Widget& view, const Image& shown) {
    // The background is copied, not painted on, so the next draw can start from it again.
    Image result = view.background ? *view.background : Image(shown.width(), shown.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const Colour colour = shown.pixel(x, y); colour != TransparentColour) result.setPixel(x, y, colour);
    return result;
}

// A framed box with a cross from corner to corner: no picture to show.
void drawPlaceholder(const Widget& view) {
    const int x = view.x, y = view.y, w = view.width, h = view.height;
    fillRect(x, y, w, h, SchemeFace);
    fillRect(x, y, w, 1, SchemeText);
    fillRect(x, y + h - 1, w, 1, SchemeText);
    fillRect(x, y, 1, h, SchemeText);
    fillRect(x + w - 1, y, 1, h, SchemeText);
    // Stepping along the longer side leaves no gaps in the diagonals. With w = 5 and h = 3 there
    // are 5 steps, and i = 2 gives along 2 and down 1, the centre; the last step lands exactly on
    // the far corner. A single step would divide by zero, hence the test for steps > 1.
    const int steps = std::max(w, h);
    for (int i = 0; i < steps; ++i) {
        const int along = steps > 1 ? i * (w - 1) / (steps - 1) : 0;
        const int down = steps > 1 ? i * (h - 1) / (steps - 1) : 0;
        fillRect(x + along, y + down, 1, 1, SchemeText);
        fillRect(x + w - 1 - along, y + down, 1, 1, SchemeText);
    }
}

void drawImageView(Widget* widget) {
    const Widget& view = *widget;
    if (!widgetBeginDraw(view)) return;
    // A view off the screen skips the composing, but still reaches widgetEndDraw, which pairs with
    // the successful begin above.
    if (rectangleOnScreen(view.x, view.y, view.width, view.height)) {
        if (const Image* shown = picture(view)) {
            blitImage(view.x, view.y, composed(view, *shown));
        } else {
            drawPlaceholder(view);
        }
    }
    widgetEndDraw();
}

void describeImageView(const Widget* view, AccessNode& node) {
    node.role = AccessRole::Image;
    node.name = view->caption;
}

constexpr WidgetKind ImageViewKind{
    .onDraw = drawImageView,
    .onDescribe = describeImageView,
};

Widget* createView(GuiRoot& root, const PixelRect& area, const Image* shown, std::u8string_view name) {
    Widget* view = guiNewWidget(root, area.x, area.y, area.width, area.height);
    if (!view) return nullptr;
    view->caption = widget_text::fromUtf8(name);
    // Without a picture image1 stays empty, and the view is still created.
    if (shown) picture(*view) = cutTo(*shown, view->width, view->height);
    widgetSetKind(*view, ImageViewKind);
    return guiFinishWidget(*view);
}

}  // namespace

Widget* imageViewCreate(GuiRoot& root, int x, int y, const Image& shown, std::u8string_view name) {
    return createView(root, {x, y, shown.width(), shown.height()}, &shown, name);
}

Widget* imageViewCreate(GuiRoot& root, const PixelRect& area, const Image& shown, std::u8string_view name) {
    return createView(root, area, &shown, name);
}

Widget* imageViewCreateFromFile(GuiRoot& root, const PixelRect& area, const std::string& pngPath,
                                std::u8string_view name) {
    // Stays empty where files are not read. It only has to live until createView returns, because
    // the view keeps its own cut copy.
    std::optional<Image> read;
#ifndef __EMSCRIPTEN__
    read = readPng(pngPath);
#else
    (void)pngPath;
#endif
    return createView(root, area, read ? &*read : nullptr, name);
}

void imageViewSetImage(Widget& view, const Image& shown) {
    // The widget keeps its size, so a larger picture is cut to it; the former picture is released
    // even when the new copy fails.
    picture(view) = cutTo(shown, view.width, view.height);
    widgetRedraw(view);
}

bool imageViewHasPicture(const Widget& view) { return picture(view) != nullptr; }

}  // namespace rgui
