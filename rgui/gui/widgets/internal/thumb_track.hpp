#pragma once

// What the slider and the scroll bar share: a thumb dragged along a track,
// with the same use of the general-purpose fields, the pointer's place along
// the axis, the grab of the thumb and its release, the keys that move it. Each kind keeps its own
// arithmetic from value to thumb and back. Used only by slider.cpp and
// scroll_bar.cpp (and their tests); not installed.

#include <rgui/gui/gui.hpp>

namespace rgui::thumb {

// The fields: the range, the thumb's first pixel from the widget's start,
// where on the thumb a drag grabbed it, whether a drag is going on, and the
// axis. `value` is the value and `pressed` the darker look of a held thumb.
inline int& min(Widget& track) { return track.aux1; }
inline int min(const Widget& track) { return track.aux1; }
inline int& max(Widget& track) { return track.aux2; }
inline int max(const Widget& track) { return track.aux2; }
inline int& thumbPos(Widget& track) { return track.aux3; }
inline int thumbPos(const Widget& track) { return track.aux3; }
inline int& grabOffset(Widget& track) { return track.aux4; }
inline int& dragging(Widget& track) { return track.aux5; }
inline int dragging(const Widget& track) { return track.aux5; }
inline int& vertical(Widget& track) { return track.aux6; }
inline int vertical(const Widget& track) { return track.aux6; }

// The length along the axis.
inline int length(const Widget& track) { return vertical(track) ? track.height : track.width; }

// The pointer's place along the axis, from the widget's start. 64-bit,
// since a pointer and a widget may lie at opposite ends of the int range.
inline long long pointerAlong(const Widget& track) {
    const GuiRoot& root = *track.root;
    return vertical(track) ? static_cast<long long>(root.mouseY) - track.y
                           : static_cast<long long>(root.mouseX) - track.x;
}

// Into low ... high, testing the top first, so that bounds set crosswise
// still give one definite value (low).
inline long long clampTopFirst(long long value, long long low, long long high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
}

// A press `along` the axis on a thumb of `thumbLength` pixels grabs it: the
// drag begins and the thumb looks held. False when the press missed the
// thumb; the caller then moves the value and no drag begins.
inline bool grab(Widget& track, long long along, int thumbLength) {
    if (along < thumbPos(track) || along >= static_cast<long long>(thumbPos(track)) + thumbLength) {
        return false;
    }
    grabOffset(track) = static_cast<int>(along - thumbPos(track));
    dragging(track) = 1;
    widgetSetPressed(track, 1);
    return true;
}

// The onRelease of both kinds: the drag ends and the thumb stays where it
// was dropped. Neither kind ever holds the focus, so a null widget (the
// focus-lost notice) has nothing to end.
inline int release(Widget* track, Widget*) {
    if (!track) return 0;
    dragging(*track) = 0;
    widgetSetPressed(*track, 0);
    return 0;
}

// The onKey of both kinds: a navigation key moves the value through
// store(track, target), which clamps it and places the thumb: Left one
// toward min and Right one toward max, Up `upStep` and Down `-upStep`, Page
// Up and Page Down `page` toward min and max, Home and End to the ends. A
// move that changed the value is reported as a click; other keys do nothing.
template <typename Store>
int moveByKey(Widget& track, int keyCode, int keyExtended, long long upStep, long long page, Store store) {
    if (keyExtended == 0) return 0;
    const int before = track.value;
    long long target = before;
    switch (static_cast<char>(keyCode)) {
        case scan::Left: target = before - 1LL; break;
        case scan::Right: target = before + 1LL; break;
        case scan::Up: target = before + upStep; break;
        case scan::Down: target = before - upStep; break;
        case scan::PageUp: target = before - page; break;
        case scan::PageDown: target = before + page; break;
        case scan::Home: target = min(track); break;
        case scan::End: target = max(track); break;
        default: return 0;
    }
    store(track, target);
    if (track.value == before) return 0;
    widgetReportChange(track);
    return ReportClick;
}

}  // namespace rgui::thumb
