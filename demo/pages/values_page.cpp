// The gallery's second page: arrow buttons in both sizes stepping one number,
// sliders and scroll bars lying and standing, each writing its value beside
// it.

#include "demo/pages/pages.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/image.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/image_view.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/tooltip.hpp>

namespace gallery {

using rgui::Widget;

namespace {

void showStepper(int number) {
    char text[16];
    // Padding to two characters makes a one-digit number overwrite both cells, so 7 is drawn as a
    // space and a 7. Even the longest 32-bit int, 11 characters with its sign, fits the buffer.
    std::snprintf(text, sizeof text, "%2d", number);
    // Two cells cover x 28 to 43, the gap between the left arrow at 8 and the right arrow at 48.
    showText(28, 44, 2, text);
}

// A sun over the sea, 64 x 40, drawn in memory.
rgui::Image sunOverTheSea() {
    // The fill colour is the sky. The loop below changes only the pixels of the sea and the sun.
    rgui::Image picture(64, 40, 0xFF5090D0u);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            // The sea is tested first, so it hides the lower edge of the sun, whose circle around
            // (32, 20) would reach row 30. A pixel 10 across and 4 down gives 116 and is sun; one
            // 11 across gives 121 and stays sky. In the sea, each pixel whose x + y divides by 6
            // is light, which makes diagonal stripes: (0, 30) and (1, 29) are both light.
            if (y >= 28)
                picture.setPixel(x, y, (x + y) % 6 == 0 ? 0xFFB0D0F0u : 0xFF2050A0u);
            else if ((x - 32) * (x - 32) + (y - 20) * (y - 20) < 120)
                picture.setPixel(x, y, 0xFFF0C020u);
        }
    return picture;
}

}  // namespace

void buildValuesPage(Gallery& gallery, rgui::GuiRoot& root) {
    ValuesPage& page = gallery.valueWidgets;
    GalleryValues& values = gallery.values;

    // Arrow buttons report a click when pressed and repeat it while held; all
    // of these step the one number between the first two.
    rgui::drawText(8, 24, "Arrow buttons step the number: normal, small, disabled");
    page.left = rgui::arrowButtonCreate(root, 8, 44, rgui::ArrowLeft);
    page.right = rgui::arrowButtonCreate(root, 48, 44, rgui::ArrowRight);
    page.up = rgui::arrowButtonCreate(root, 76, 43, rgui::ArrowUp);
    page.down = rgui::arrowButtonCreate(root, 93, 43, rgui::ArrowDown);
    page.smallLeft = rgui::smallArrowButtonCreate(root, 128, 47, rgui::ArrowLeft);
    page.smallRight = rgui::smallArrowButtonCreate(root, 140, 47, rgui::ArrowRight);
    page.disabledLeft = rgui::arrowButtonCreate(root, 176, 44, rgui::ArrowLeft);
    page.disabledRight = rgui::arrowButtonCreate(root, 194, 44, rgui::ArrowRight);
    // The grouping by direction must match handleValuesPage, where left and down subtract one and
    // right and up add one. name() and show() accept null, so an arrow that could not be created
    // needs no test in these loops.
    for (Widget* arrow : {page.left, page.down, page.smallLeft, page.disabledLeft}) name(arrow, u8"Step down");
    for (Widget* arrow : {page.right, page.up, page.smallRight, page.disabledRight}) name(arrow, u8"Step up");
    for (Widget* arrow : {page.left, page.right, page.up, page.down, page.smallLeft, page.smallRight})
        show(arrow);
    showAsDisabled(gallery, page.disabledLeft);
    showAsDisabled(gallery, page.disabledRight);
    showStepper(values.stepper);

    // Sliders: a press beside the thumb steps by one, dragging sets the value.
    rgui::drawText(8, 76, "Slider, 0 to 100:");
    // The start value comes from gallery.values, so the slider resumes where it stood on an
    // earlier visit. The last argument is 0 for a lying slider and 1 for a standing one. The
    // disabled twin gets a fixed 60, which is stored nowhere.
    page.horizontalSlider = rgui::sliderCreate(root, 8, 96, 220, SliderMin, SliderMax, values.horizontalSlider, 0);
    page.disabledHorizontalSlider = rgui::sliderCreate(root, 8, 124, 220, SliderMin, SliderMax, 60, 0);
    name(page.horizontalSlider, u8"Slider, 0 to 100");
    name(page.disabledHorizontalSlider, u8"Slider, 0 to 100");
    show(page.horizontalSlider);
    showAsDisabled(gallery, page.disabledHorizontalSlider);
    showBeside(page.horizontalSlider, 3, std::to_string(values.horizontalSlider));

    rgui::drawText(300, 76, "Vertical slider and bar:");
    page.verticalSlider = rgui::sliderCreate(root, 300, 96, 200, SliderMin, SliderMax, values.verticalSlider, 1);
    page.disabledVerticalSlider = rgui::sliderCreate(root, 356, 96, 200, SliderMin, SliderMax, 40, 1);
    name(page.verticalSlider, u8"Vertical slider");
    name(page.disabledVerticalSlider, u8"Vertical slider");
    show(page.verticalSlider);
    showAsDisabled(gallery, page.disabledVerticalSlider);
    // showBeside places the value from the widget's own geometry, centred on its height. With a
    // slider 22 pixels thick the three cells cover x 330 to 353, just short of the disabled slider
    // at 356, so a fourth cell would overlap it.
    showBeside(page.verticalSlider, 3, std::to_string(values.verticalSlider));

    // Scroll bars: the thumb's length shows the page of 10 out of 100, so the
    // value runs from 1 to 91; a press beside the thumb moves a page.
    rgui::drawText(8, 164, "Scroll bar, 1 to 100, page 10:");
    page.horizontalBar =
        rgui::scrollBarCreate(root, 8, 184, 220, ScrollMin, ScrollMax, values.horizontalScroll, ScrollPage, 0);
    // 46 is the middle of the values 1 to 91, so this thumb rests halfway along, while the
    // disabled vertical bar below starts at 1, its lowest value.
    page.disabledHorizontalBar = rgui::scrollBarCreate(root, 8, 208, 220, ScrollMin, ScrollMax, 46, ScrollPage, 0);
    name(page.horizontalBar, u8"Scroll bar, 1 to 100, page 10");
    name(page.disabledHorizontalBar, u8"Scroll bar, 1 to 100, page 10");
    show(page.horizontalBar);
    showAsDisabled(gallery, page.disabledHorizontalBar);
    showBeside(page.horizontalBar, 3, std::to_string(values.horizontalScroll));

    page.verticalBar =
        rgui::scrollBarCreate(root, 400, 96, 200, ScrollMin, ScrollMax, values.verticalScroll, ScrollPage, 1);
    page.disabledVerticalBar = rgui::scrollBarCreate(root, 452, 96, 200, ScrollMin, ScrollMax, 1, ScrollPage, 1);
    name(page.verticalBar, u8"Vertical scroll bar");
    name(page.disabledVerticalBar, u8"Vertical scroll bar");
    show(page.verticalBar);
    showAsDisabled(gallery, page.disabledVerticalBar);
    showBeside(page.verticalBar, 3, std::to_string(values.verticalScroll));

    // Image views: a picture, and a missing file's placeholder. Resting the
    // pointer on them (or on the arrows) shows their tooltips.
    rgui::drawText(8, 236, "Images: a picture, a missing file");
    // The view has the same 64 x 40 size as the picture from sunOverTheSea.
    page.picture =
        rgui::imageViewCreate(root, rgui::PixelRect{8, 256, 64, 40}, sunOverTheSea(), u8"Sonne über dem Meer");
    page.missingPicture =
        rgui::imageViewCreateFromFile(root, rgui::PixelRect{88, 256, 64, 40}, "fehlt.png", u8"Fehlendes Bild");
    show(page.picture);
    show(page.missingPicture);
    // widgetSetTooltip takes a reference, so each widget is tested here, unlike in the show()
    // calls, which test for themselves.
    if (page.picture) rgui::widgetSetTooltip(*page.picture, u8"Ein Bild aus dem Speicher");
    if (page.missingPicture) rgui::widgetSetTooltip(*page.missingPicture, u8"Die Datei fehlt: ein Platzhalter");
    if (page.left) rgui::widgetSetTooltip(*page.left, u8"Eins weniger");
    if (page.right) rgui::widgetSetTooltip(*page.right, u8"Eins mehr");
}

void handleValuesPage(Gallery& gallery, const Widget* clicked) {
    ValuesPage& page = gallery.valueWidgets;
    GalleryValues& values = gallery.values;
    int step = 0;
    // At most one arrow can equal clicked, so the two tests cannot both set step. It stays 0 when
    // another widget or none was reported, and the number is then left alone.
    if (is(clicked, page.left) || is(clicked, page.down) || is(clicked, page.smallLeft)) step = -1;
    if (is(clicked, page.right) || is(clicked, page.up) || is(clicked, page.smallRight)) step = 1;
    if (step) {
        // At either limit a further click leaves the number as it is, yet it is still drawn and
        // announced again.
        values.stepper = std::clamp(values.stepper + step, StepperMin, StepperMax);
        showStepper(values.stepper);
        // The number is plain drawn text and not a widget, so its change is announced explicitly.
        // The temporary string lives until the whole call has ended, which covers the view asUtf8
        // makes of it.
        rgui::announce(rgui::asUtf8(std::to_string(values.stepper)));
    }
    if (is(clicked, page.horizontalSlider)) {
        // The value is copied into gallery.values as well as drawn, because buildValuesPage
        // creates the slider from there on the next visit. The same holds for the three controls
        // below.
        values.horizontalSlider = rgui::sliderGetValue(*page.horizontalSlider);
        showBeside(page.horizontalSlider, 3, std::to_string(values.horizontalSlider));
    }
    if (is(clicked, page.verticalSlider)) {
        values.verticalSlider = rgui::sliderGetValue(*page.verticalSlider);
        showBeside(page.verticalSlider, 3, std::to_string(values.verticalSlider));
    }
    if (is(clicked, page.horizontalBar)) {
        values.horizontalScroll = rgui::scrollBarGetValue(*page.horizontalBar);
        showBeside(page.horizontalBar, 3, std::to_string(values.horizontalScroll));
    }
    // The disabled sliders and bars have no branch in this function, so their values never reach
    // gallery.values.
    if (is(clicked, page.verticalBar)) {
        values.verticalScroll = rgui::scrollBarGetValue(*page.verticalBar);
        showBeside(page.verticalBar, 3, std::to_string(values.verticalScroll));
    }
}

}  // namespace gallery
