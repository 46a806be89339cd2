#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/thumb_track.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

// Whether the bar is in the middle of a thumb drag; only its own drag code
// needs that, so it has no getter of its own.
int draggingOf(const Widget& bar) { return thumb::dragging(bar); }

class ScrollBar : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    // A shown vertical bar at (100, 100).
    Widget* vertical(int length, int min, int max, int value, int page) {
        Widget* bar = scrollBarCreate(*root, 100, 100, length, min, max, value, page, 1);
        widgetShow(*bar);
        return bar;
    }

    // Queues one frame with the pointer `along` pixels down a bar at (100, 100).
    void frame(int along, bool held, int x = 107) {
        display().queue(InputFrame{x, 100 + along, held ? MouseLeftBit : 0, {}, {}});
    }

    // Per frame: 'C' when the frame reports the bar as clicked, else '.'.
    std::string run(const Widget* bar) {
        std::string frames;
        for (const testing::ReportedFrame& frame : Player(display()).run(*root))
            frames += frame.clicked == bar ? 'C' : '.';
        return frames;
    }

    OwnedRoot root;
};

TEST_F(ScrollBar, CreationClampsAndSizesTheThumb) {
    struct Case {
        int length, min, max, value, page;
        int wantMax, wantValue, wantThumbLength, wantThumbPos;
    };
    const Case cases[] = {
        // 13 * 5 / 10 = 6.5 rounds to even: a 6-pixel thumb, travel 7.
        {15, 1, 10, 1, 5, 10, 1, 6, 1},
        {15, 1, 10, 2, 5, 10, 2, 6, 2},  // 1/5 * 7 + 1 = 2.4
        {15, 1, 10, 3, 5, 10, 3, 6, 4},  // 3.8
        {15, 1, 10, 6, 5, 10, 6, 6, 8},
        {15, 1, 10, 9, 5, 10, 6, 6, 8},   // above max - page + 1
        {15, 1, 10, -4, 5, 10, 1, 6, 1},  // below min
        {15, 5, 2, 9, 1, 5, 5, 13, 1},    // max below min is raised to min
        // Everything visible: the value stays at min and the thumb fills the track.
        {15, 0, 9, 4, 10, 9, 0, 13, 1},
        {15, 0, 9, 4, 25, 9, 0, 13, 1},
        {100, 0, 999, 0, 10, 999, 0, 8, 1},  // 0.98 rounds to 1, drawn 8 long
        {100, 0, 999, 0, 0, 999, 0, 8, 1},   // 0 as well
        {7, 0, 99, 0, 10, 99, 0, 5, 1},      // an 8-pixel thumb cut to a 5-pixel track
        // span 2, travel 3: the halfway place 2.5 rounds to even.
        {11, 0, 5, 1, 4, 5, 1, 6, 2},
        {11, 0, 5, 2, 4, 5, 2, 6, 4},
    };
    for (const Case& c : cases) {
        Widget* bar = scrollBarCreate(*root, 10, 20, c.length, c.min, c.max, c.value, c.page, 1);
        ASSERT_NE(bar, nullptr);
        SCOPED_TRACE(::testing::Message() << "length " << c.length << " range " << c.min << ".." << c.max << " value "
                                          << c.value << " page " << c.page);
        EXPECT_EQ(bar->width, 15);
        EXPECT_EQ(bar->height, c.length);
        EXPECT_EQ(scrollBarGetMax(*bar), c.wantMax);
        EXPECT_EQ(scrollBarGetValue(*bar), c.wantValue);
        EXPECT_EQ(scrollBarGetThumbLength(*bar), c.wantThumbLength);
        EXPECT_EQ(scrollBarGetThumb(*bar), c.wantThumbPos);
        EXPECT_EQ(bar->state, WidgetHidden);
    }
    Widget* horizontal = scrollBarCreate(*root, 10, 20, 80, 0, 10, 0, 1, 0);
    EXPECT_EQ(horizontal->width, 80);
    EXPECT_EQ(horizontal->height, 15);
    EXPECT_EQ(readPixel(10, 20), SchemeFace);  // nothing drawn before it is shown
}

TEST_F(ScrollBar, PressesBesideTheThumbPageAndClamp) {
    Widget* bar = vertical(100, 0, 99, 40, 10);  // thumb 10 long at round(40/90 * 88 + 1) = 40
    ASSERT_EQ(scrollBarGetThumb(*bar), 40);
    frame(20, true);  // above the thumb
    frame(20, false);
    frame(70, true);  // below it
    frame(70, false);
    EXPECT_EQ(run(bar), "C.C.");
    EXPECT_EQ(scrollBarGetValue(*bar), 40);
    EXPECT_EQ(bar->pressed, 0);

    frame(90, true);
    frame(90, false);
    EXPECT_EQ(run(bar), "C.");
    EXPECT_EQ(scrollBarGetValue(*bar), 50);
    EXPECT_EQ(scrollBarGetThumb(*bar), 50);  // 50/90 * 88 + 1 = 49.9
    for (int i = 0; i < 6; ++i) {
        frame(98, true);  // the last track pixel
        frame(98, false);
    }
    run(bar);
    EXPECT_EQ(scrollBarGetValue(*bar), 90);  // max - page + 1
    for (int i = 0; i < 10; ++i) {
        frame(0, true);  // the frame pixel before the track pages backwards
        frame(0, false);
    }
    EXPECT_EQ(run(bar), "C.C.C.C.C.C.C.C.C.C.");
    EXPECT_EQ(scrollBarGetValue(*bar), 0);
    EXPECT_EQ(scrollBarGetThumb(*bar), 1);
}

TEST_F(ScrollBar, DraggingTheThumbFollowsThePointer) {
    Widget* bar = vertical(15, 1, 10, 1, 5);  // 6-pixel thumb at 1, travel 7
    frame(1, true);                           // grab the thumb at its first pixel
    frame(4, true);                           // 1 + round(3 * 5 / 7) = 3
    frame(5, true);                           // 4
    frame(5, true);                           // unchanged: no click
    frame(8, true);                           // 6
    frame(40, true, 300);                     // far below and beside the bar: pinned to the end
    frame(-30, true);                         // far above
    frame(-30, false);
    EXPECT_EQ(run(bar), "CCC.C.C.");
    EXPECT_EQ(scrollBarGetValue(*bar), 1);
    EXPECT_EQ(bar->pressed, 0);
    EXPECT_EQ(draggingOf(*bar), 0);

    frame(2, true);  // grab one pixel into the thumb
    frame(4, true);  // thumb at 3: 1 + round(2 * 5 / 7) = 2
    frame(4, true);
    EXPECT_EQ(run(bar), "CC.");
    EXPECT_EQ(bar->pressed, 1);
    EXPECT_EQ(scrollBarGetThumb(*bar), 3);
    frame(4, false);
    EXPECT_EQ(run(bar), ".");
    EXPECT_EQ(scrollBarGetThumb(*bar), 3);  // it stays where it was dropped
    EXPECT_EQ(scrollBarGetValue(*bar), 2);
    scrollBarSetValue(*bar, 2);
    EXPECT_EQ(scrollBarGetThumb(*bar), 2);  // and snaps at the next setting
}

TEST_F(ScrollBar, ThumbAndValueAgreeAtBothEnds) {
    struct Case {
        int length, min, max, page;
    };
    const Case cases[] = {{15, 1, 10, 5}, {100, 0, 99, 10}, {200, -50, 50, 1}, {33, 7, 1000, 3}, {60, 0, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Widget* bar = vertical(c.length, c.min, c.max, c.min, c.page);
        const int last = c.length - 1 - scrollBarGetThumbLength(*bar);
        const int top = c.max - c.page + 1;
        scrollBarSetThumb(*bar, 1);
        EXPECT_EQ(scrollBarGetValue(*bar), c.min);
        scrollBarSetThumb(*bar, last);
        EXPECT_EQ(scrollBarGetValue(*bar), top);
        scrollBarSetValue(*bar, top);
        EXPECT_EQ(scrollBarGetThumb(*bar), last);
        scrollBarSetValue(*bar, c.min);
        EXPECT_EQ(scrollBarGetThumb(*bar), 1);
    }
}

TEST_F(ScrollBar, SetThumbClampsToTheTrack) {
    Widget* bar = vertical(15, 1, 10, 1, 5);
    const int cases[][3] = {{4, 4, 3}, {5, 5, 4}, {8, 8, 6}, {9, 8, 6}, {0, 1, 1}, {INT_MIN, 1, 1}, {INT_MAX, 8, 6}};
    for (const auto& c : cases) {
        scrollBarSetThumb(*bar, c[0]);
        EXPECT_EQ(scrollBarGetThumb(*bar), c[1]) << c[0];
        EXPECT_EQ(scrollBarGetValue(*bar), c[2]) << c[0];
    }
}

TEST_F(ScrollBar, EverythingVisibleKeepsTheValueAtMin) {
    Widget* bar = vertical(60, 0, 9, 0, 10);
    frame(30, true);  // on the thumb, which fills the track
    frame(50, true);
    frame(50, false);
    frame(59, true);  // the frame pixel after the track pages
    frame(59, false);
    EXPECT_EQ(run(bar), "C..C.");
    EXPECT_EQ(scrollBarGetValue(*bar), 0);
    scrollBarSetThumb(*bar, 30);
    EXPECT_EQ(scrollBarGetValue(*bar), 0);
    EXPECT_EQ(scrollBarGetThumb(*bar), 1);
}

TEST_F(ScrollBar, ThumbFillingAShortTrackKeepsTheValueWhenDragged) {
    // A 5-pixel track holds the whole 8-pixel minimum thumb, though the
    // value can still move over 0 ... 8 by paging.
    Widget* bar = vertical(7, 0, 9, 3, 2);
    ASSERT_EQ(scrollBarGetThumbLength(*bar), 5);
    EXPECT_EQ(scrollBarGetThumb(*bar), 1);
    scrollBarSetThumb(*bar, 3);
    EXPECT_EQ(scrollBarGetValue(*bar), 3);
    EXPECT_EQ(scrollBarGetThumb(*bar), 1);
    frame(2, true);
    frame(5, true);
    frame(-10, true);
    frame(-10, false);
    EXPECT_EQ(run(bar), "C...");
    EXPECT_EQ(scrollBarGetValue(*bar), 3);
    frame(0, true);
    frame(0, false);
    EXPECT_EQ(run(bar), "C.");
    EXPECT_EQ(scrollBarGetValue(*bar), 1);
    frame(6, true);
    frame(6, false);
    EXPECT_EQ(run(bar), "C.");
    EXPECT_EQ(scrollBarGetValue(*bar), 3);
}

TEST_F(ScrollBar, SetRangeClampsTheValueAndResizesTheThumb) {
    Widget* bar = vertical(100, 0, 99, 80, 10);
    scrollBarSetRange(*bar, 0, 49);  // value 80 is beyond 49 - 10 + 1
    EXPECT_EQ(scrollBarGetValue(*bar), 40);
    EXPECT_EQ(scrollBarGetThumbLength(*bar), 20);  // 98 * 10 / 50 = 19.6
    EXPECT_EQ(scrollBarGetThumb(*bar), 79);        // the end of the 78-pixel travel
    scrollBarSetRange(*bar, 50, 10);               // max below min
    EXPECT_EQ(scrollBarGetMin(*bar), 50);
    EXPECT_EQ(scrollBarGetMax(*bar), 50);
    EXPECT_EQ(scrollBarGetValue(*bar), 50);
    EXPECT_EQ(scrollBarGetThumb(*bar), 1);
    EXPECT_EQ(scrollBarGetThumbLength(*bar), 98);
    scrollBarSetValue(*bar, 70);
    EXPECT_EQ(scrollBarGetValue(*bar), 50);
}

TEST_F(ScrollBar, DrawsFrameTrackAndThumbInEachState) {
    Widget* bar = vertical(100, 0, 99, 40, 10);  // thumb rows 140 ... 149
    const Colour track = shadeColour(SchemeFace, -(SchemeShadeStep / 6));
    EXPECT_EQ(track, 0xFFB8B8B8u);
    EXPECT_EQ(readPixel(100, 100), 0xFF686868u);  // sunken frame
    EXPECT_EQ(readPixel(114, 150), 0xFFE8E8E8u);
    EXPECT_EQ(readPixel(107, 139), track);
    EXPECT_EQ(readPixel(107, 150), track);
    EXPECT_EQ(readPixel(101, 140), shadeColour(SchemeAccent, 48));  // the thumb's light rim
    EXPECT_EQ(readPixel(113, 149), shadeColour(SchemeAccent, -48));

    widgetSetPressed(*bar, 1);  // darkened while grabbed
    EXPECT_EQ(readPixel(101, 140), shadeColour(shadeColour(SchemeAccent, -16), 48));

    widgetDisable(*bar);
    EXPECT_EQ(readPixel(114, 150), 0xFFE8E8E8u);
    EXPECT_EQ(readPixel(107, 139), SchemeFace);
    EXPECT_EQ(readPixel(101, 140), shadeColour(shadeColour(SchemeFace, -16), 48));
    widgetSetPressed(*bar, 0);
    EXPECT_EQ(readPixel(101, 140), shadeColour(SchemeFace, 48));

    // A horizontal bar puts its thumb along x.
    Widget* across = scrollBarCreate(*root, 200, 300, 100, 0, 99, 40, 10, 0);
    widgetShow(*across);
    EXPECT_EQ(readPixel(240, 301), shadeColour(SchemeAccent, 48));
    EXPECT_EQ(readPixel(239, 307), track);
}

TEST_F(ScrollBar, SettersRedrawWhateverTheState) {
    drawText(104, 150, "X");
    Widget* bar = scrollBarCreate(*root, 100, 100, 100, 0, 99, 0, 10, 1);
    widgetShow(*bar);
    scrollBarSetValue(*bar, 90);
    EXPECT_EQ(readPixel(101, 190), shadeColour(SchemeAccent, 48));  // thumb moved at once
    widgetDisable(*bar);
    scrollBarSetValue(*bar, 0);
    EXPECT_EQ(readPixel(101, 101), shadeColour(SchemeFace, 48));
    widgetHide(*bar);
    fillBox(0, 0, 511, 383, 0xFF0000FF);
    scrollBarSetRange(*bar, 0, 10);  // hidden: puts back the screen from creation time
    EXPECT_EQ(readPixel(107, 120), SchemeFace);
    EXPECT_EQ(testing::textAt(104, 150, 1, SchemeText), "X");
    EXPECT_EQ(readPixel(99, 120), 0xFF0000FFu);
}

TEST_F(ScrollBar, ScreenOfBarsInEachState) {
    Widget* idle = scrollBarCreate(*root, 20, 20, 200, 0, 99, 30, 10, 1);
    Widget* grabbed = scrollBarCreate(*root, 50, 20, 200, 0, 9, 5, 3, 1);
    Widget* disabled = scrollBarCreate(*root, 80, 20, 200, 1, 10, 6, 5, 1);
    Widget* full = scrollBarCreate(*root, 110, 20, 200, 0, 9, 0, 10, 1);
    Widget* across = scrollBarCreate(*root, 150, 240, 300, 0, 199, 100, 40, 0);
    Widget* shortTrack = scrollBarCreate(*root, 150, 280, 7, 0, 9, 3, 2, 0);
    for (Widget* bar : {idle, grabbed, disabled, full, across, shortTrack})
        widgetShow(*bar);
    widgetSetPressed(*grabbed, 1);
    widgetDisable(*disabled);
    EXPECT_TRUE(testing::screenMatchesReference("scroll_bars"));
}

TEST_F(ScrollBar, AbsurdArgumentsStayInRangeAndSafe) {
    struct Case {
        int length, min, max, value, page;
    };
    const Case cases[] = {
        {100, INT_MIN, INT_MAX, 0, 1},
        {100, INT_MIN, INT_MAX, INT_MAX, INT_MIN},
        {100, INT_MIN, INT_MAX, INT_MIN, INT_MAX},
        {INT_MAX, 0, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, 0, 10, 5, 1},
        {0, 0, 10, 5, 1},
        {1, 0, 10, 5, 1},
        {2, 0, 10, 5, 1},
        {3, 0, 10, 5, 1},
        {100, 0, 10, 5, INT_MIN},
    };
    const int places[][2] = {{100, 100}, {-60000, -60000}, {INT_MAX - 5, INT_MIN}, {500, 370}};
    for (const Case& c : cases) {
        for (const auto& place : places) {
            for (int vertical = 0; vertical <= 1; ++vertical) {
                SCOPED_TRACE(::testing::Message() << "length " << c.length << " min " << c.min << " max " << c.max
                                                  << " page " << c.page << " at " << place[0] << "," << place[1]);
                Widget* bar =
                    scrollBarCreate(*root, place[0], place[1], c.length, c.min, c.max, c.value, c.page, vertical);
                ASSERT_NE(bar, nullptr);
                EXPECT_GE(bar->width, 0);
                EXPECT_LE(bar->height, 65536);
                widgetShow(*bar);
                for (int pixel : {INT_MIN, 0, 1, 50, INT_MAX}) {
                    scrollBarSetThumb(*bar, pixel);
                    EXPECT_GE(scrollBarGetValue(*bar), c.min);
                }
                for (int value : {INT_MIN, 0, INT_MAX}) {
                    scrollBarSetValue(*bar, value);
                    EXPECT_GE(scrollBarGetValue(*bar), c.min);
                    EXPECT_GE(scrollBarGetThumb(*bar), 1);
                }
                widgetSetPressed(*bar, 1);
                widgetDisable(*bar);
                scrollBarSetRange(*bar, c.max, c.min);
                widgetHide(*bar);
            }
        }
    }
    // Driven by the pointer, too.
    Widget* bar = vertical(100, INT_MIN, INT_MAX, 0, INT_MIN);
    frame(50, true);
    frame(99, true);
    frame(10, true);
    frame(10, false);
    run(bar);
    EXPECT_EQ(readPixel(0, 0), SchemeFace);
}

TEST_F(ScrollBar, BarsTooShortForATrackDrawOnlyInsideThemselves) {
    for (int length : {0, 1, 2}) {
        fillBox(0, 0, 511, 383, SchemeFace);
        Widget* bar = scrollBarCreate(*root, 100, 100, length, 0, 10, 5, 1, 1);
        widgetShow(*bar);
        widgetSetPressed(*bar, 1);
        int outside = 0;
        for (int y = 90; y < 120; ++y)
            for (int x = 90; x < 130; ++x)
                if (x < 100 || x >= 115 || y < 100 || y >= 100 + length) outside += readPixel(x, y) != SchemeFace;
        EXPECT_EQ(outside, 0) << length;
        EXPECT_EQ(scrollBarGetThumbLength(*bar), 0);
        EXPECT_EQ(scrollBarGetThumb(*bar), 1);
    }
}

}  // namespace
}  // namespace rgui
