// The schemes: how well every kind's text and focus mark stand against what
// they are drawn on, measured on the drawn pixels, in every scheme.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/image.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

// The contrast ratio of two colours as WCAG defines it: from 1 (the same)
// to 21 (black on white).
double luminance(Colour c) {
    // Each channel is masked to its low byte here, so the caller can pass the shifted colour as it
    // is, and the top byte of a 0xAARRGGBB value has no effect on the result.
    const auto linear = [](Colour channel) {
        const double v = static_cast<double>(channel & 0xFF) / 255.0;
        // Stored channel values are not proportional to light, so they are made linear before
        // being weighted. For example 0x80 is 0.502 of the range but gives only about 0.216.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0, the range contrastRatio relies on.
    return 0.2126 * linear(c >> 16) + 0.7152 * linear(c >> 8) + 0.0722 * linear(c);
}

// The lighter colour goes on top whichever argument it is, so the order of the arguments doesn't
// matter and the result is at least 1. The 0.05 also keeps black from dividing by zero: white on
// black is 1.05 / 0.05 = 21.
double contrastRatio(Colour a, Colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A thing drawn with a text (or a focus mark) in it. `draw` builds it on a
// fresh root with the given text; the text's pixels are those that differ
// from the same thing drawn with as many spaces.
struct Shown {
    // Besides being printed, this pairs the rows: disabled text is compared with enabled text of
    // the same kind, so the spelling must match exactly between the rows of one kind.
    const char* kind;
    const char* state;
    // Selects the minimum the row is held to, and the side it takes when disabled and enabled text
    // are compared.
    bool disabled;
    std::function<void(GuiRoot&, HeadlessBackend&, const std::string&)> draw;
};

// Index 0 holds an empty string and indexes 1 to 3 the text, so with one entry selected there are
// others left unselected, and one picture covers both looks.
const StringList ListEntries(const std::string& text) { return {"", text, text, text}; }

// Hands the widget back so that a row can go on to press, focus or select it in the same
// expression.
Widget* shown(Widget* widget, bool disabled) {
    if (disabled)
        widgetDisable(*widget);
    else
        widgetShow(*widget);
    return widget;
}

// The menu bar with one title and one item carrying the text; `open`
// presses the title and moves onto the item, which highlights both.
void drawMenu(GuiRoot& root, HeadlessBackend& display, const std::string& text, int enabled, bool open) {
    menuSet(root, 1, 0, enabled, text);
    menuSet(root, 1, 1, MenuEnabled | MenuChecked, text);
    menuSet(root, 1, 2, 0, text);
    menuBarShow(root);
    if (!open) return;
    // Both pointers are followed unchecked, which relies on the menuSet calls above having given
    // the root a title and an item.
    const Menu& menu = *root.firstMenu;
    const MenuItem& item = *menu.firstItem;
    Player player(display);
    // The targets are offsets from the places stored in the menu and the item, so the script
    // follows the layout instead of assuming fixed coordinates. The player only collects the steps
    // here; run() below plays them against the root.
    player.pressButton(menu.x + 4, 4).moveTo(item.x + 20, item.y + 4).idle(2);
    player.run(root);
}

std::vector<Shown> textsShown() {
    // Lists outlive their widgets' drawing; one per text is enough.
    static std::deque<StringList> lists;
    // The widgets get a pointer to the stored list. A deque keeps its elements in place when it
    // grows at the end, so pointers handed out earlier stay valid, which a vector would not
    // promise. The lambda captures nothing because `lists` is static, and the rows copy it, so
    // they can be used after this function has returned.
    const auto list = [](const std::string& text) {
        lists.push_back(ListEntries(text));
        return &lists.back();
    };
    return {
        {"push button", "active", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) { shown(buttonCreate(r, 20, 40, 120, 30, t), false); }},
        {"push button", "pressed", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             // The pressed look is set directly, with no pointer input involved.
             widgetSetPressed(*shown(buttonCreate(r, 20, 40, 120, 30, t), false), 1);
         }},
        {"push button", "disabled", true,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) { shown(buttonCreate(r, 20, 40, 120, 30, t), true); }},
        {"toggle button", "off", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             // The text is passed for both states, so it is on the button whether the toggle is
             // off or on.
             shown(toggleButtonCreate(r, 20, 40, 120, 30, 0, t, t), false);
         }},
        {"toggle button", "on", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             shown(toggleButtonCreate(r, 20, 40, 120, 30, 1, t, t), false);
         }},
        {"toggle button", "disabled", true,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             shown(toggleButtonCreate(r, 20, 40, 120, 30, 1, t, t), true);
         }},
        {"check box", "active", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) { shown(checkBoxCreate(r, 20, 40, 1, t), false); }},
        {"check box", "disabled", true,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) { shown(checkBoxCreate(r, 20, 40, 1, t), true); }},
        {"label", "active", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) { shown(labelCreate(r, 20, 40, t), false); }},
        {"label", "disabled", true,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) { shown(labelCreate(r, 20, 40, t), true); }},
        {"text field", "active", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             shown(textFieldCreate(r, 20, 40, 10, 20, t, 0, InputAny, 0), false);
         }},
        {"text field", "focused", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             Widget* field = shown(textFieldCreate(r, 20, 40, 10, 20, t, 0, InputAny, 0), false);
             // The focus is set for the text and for the blank alike, so whatever it draws
             // identically in both pictures drops out of the comparison.
             guiSetFocus(r, field, 1);
         }},
        {"text field", "disabled", true,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             shown(textFieldCreate(r, 20, 40, 10, 20, t, 0, InputAny, 0), true);
         }},
        {"list box", "entries, the first selected", false,
         [list](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             Widget* box = shown(listBoxCreate(r, 20, 40, 10, 4, list(t)), false);
             listBoxSelect(*box, 1);
         }},
        {"list box", "disabled, the first selected", true,
         [list](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             // Shown enabled first, so that the selection is made before the box is disabled. The
             // row's `disabled` flag describes the final state, not this argument.
             Widget* box = shown(listBoxCreate(r, 20, 40, 10, 4, list(t)), false);
             listBoxSelect(*box, 1);
             widgetDisable(*box);
         }},
        {"list view", "active", false,
         [list](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             shown(listViewCreate(r, 20, 40, 10, 4, list(t)), false);
         }},
        {"list view", "disabled", true,
         [list](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             shown(listViewCreate(r, 20, 40, 10, 4, list(t)), true);
         }},
        {"menu bar", "title and items", false,
         [](GuiRoot& r, HeadlessBackend& d, const std::string& t) { drawMenu(r, d, t, MenuEnabled, false); }},
        {"menu bar", "open, title and item highlighted", false,
         [](GuiRoot& r, HeadlessBackend& d, const std::string& t) { drawMenu(r, d, t, MenuEnabled, true); }},
        {"menu bar", "disabled title", true,
         [](GuiRoot& r, HeadlessBackend& d, const std::string& t) { drawMenu(r, d, t, 0, false); }},
        {"message box", "title and message", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             // The box stays drawn when its state goes unclosed.
             messageBoxOpen(r, t, t + "\n" + t, std::vector<std::string>{"OK"}, 0);
         }},
        {"text field", "focused, all selected", false,
         [](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             Widget* field = shown(textFieldCreate(r, 20, 40, 10, 20, t, 0, InputAny, 0), false);
             guiSetFocus(r, field, 1);
             // The end is one past the last character: for five characters the selection runs from
             // 1 to 6. The blank text is equally long and is selected the same way, so the text is
             // measured against the selection's background rather than the plain field.
             textFieldSelect(*field, 1, static_cast<int>(t.size()) + 1);
         }},
    };
}

// The focus mark: the thing drawn with the focus shown, against it drawn
// without (the text argument tells which: "mark" or not).
std::vector<Shown> marksShown() {
    // Only the exact string "mark" sets the focus; with another string the widget is merely shown.
    // The labels below are fixed for the same reason: they look alike in both pictures, which
    // leaves the mark as the difference.
    const auto marked = [](GuiRoot& r, Widget* widget, const std::string& t) {
        widgetShow(*widget);
        if (t == "mark") guiSetFocus(r, widget, 1);
    };
    return {
        {"push button", "focused", false,
         [marked](GuiRoot& r, HeadlessBackend&, const std::string& t) { marked(r, buttonCreate(r, 20, 40, 120, 30, "OK"), t); }},
        {"toggle button", "focused, on", false,
         [marked](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             marked(r, toggleButtonCreate(r, 20, 40, 120, 30, 1, "Aus", "An"), t);
         }},
        {"check box", "focused", false,
         [marked](GuiRoot& r, HeadlessBackend&, const std::string& t) { marked(r, checkBoxCreate(r, 20, 40, 1, "Ton"), t); }},
        {"arrow button", "focused", false,
         [marked](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             marked(r, arrowButtonCreate(r, 20, 40, ArrowRight), t);
         }},
        {"slider", "focused", false,
         [marked](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             marked(r, sliderCreate(r, 20, 40, 150, 0, 10, 4, 0), t);
         }},
        {"scroll bar", "focused", false,
         [marked](GuiRoot& r, HeadlessBackend&, const std::string& t) {
             marked(r, scrollBarCreate(r, 20, 40, 150, 1, 100, 30, 10, 0), t);
         }},
    };
}

struct Measured {
    // Starts above the highest possible ratio, 21, so the first differing pixel replaces it. It
    // stays at 99 when nothing differs, which would pass any minimum; callers that check it must
    // first make sure `colours` isn't empty.
    double lowest = 99;  // the lowest ratio of a text pixel to the pixel under it
    // Kept without the top byte, so colours to compare with these must be masked with 0xFFFFFF as
    // well.
    std::set<Colour> colours;  // the text's colours
};

// Starts each test from the default scheme and measures a thing by drawing it twice on an emptied
// screen and comparing the two pictures.
class Schemes : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
    }
    void TearDown() override {
        // Tests here fix a scheme with a call that takes no root, so it outlasts their roots.
        // Following the system again keeps it from carrying over into the next test.
        guiFollowSystemScheme();
        HeadlessTest::TearDown();
    }

    // The thing drawn with `text` and with `blank`; every pixel that differs
    // is the text's, over the pixel the other picture has there.
    Measured measure(const Shown& thing, const std::string& text, const std::string& blank) {
        const Image with = drawn(thing, text);
        const Image without = drawn(thing, blank);
        Measured measured;
        // Both pictures are of the same display, so the size of one serves for both.
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    // The worst pixel decides, not the average. If white and 0x808080 pixels both
                    // lie on black, their ratios are 21 and about 5.3, and 5.3 is the result:
                    // enough for a minimum of 4.5, too little for 7.
                    measured.lowest = std::min(measured.lowest, contrastRatio(with.pixel(x, y), without.pixel(x, y)));
                    measured.colours.insert(with.pixel(x, y) & 0xFFFFFF);
                }
        return measured;
    }

    // Clearing the screen and using a new root for each picture keeps leftovers of the previous
    // thing from counting as differences. The picture is taken before the root is destroyed, since
    // the return value is made before locals go away.
    Image drawn(const Shown& thing, const std::string& text) {
        clearScreen();
        OwnedRoot root(guiCreateRoot());
        thing.draw(*root, display(), text);
        return screenImage();
    }
};

struct NamedScheme {
    const char* name;
    Scheme (*make)();
    // A ratio is at least 1, so a minimum of 0 can't fail and the value is just printed.
    double textAtLeast;      // for enabled text; 0: only reported
    double disabledAtLeast;  // for disabled text
    double markAtLeast;      // for the focus mark, against what it covers
};

// The default scheme is therefore only reported on, and the dark one is held to minimums for
// enabled text and focus marks but not for disabled text.
const NamedScheme AllSchemes[] = {
    {"default", defaultScheme, 0, 0, 0},
    {"dark", darkScheme, 4.5, 0, 3},
    {"higher contrast, light", [] { return higherContrastScheme(false); }, 7, 7, 7},
    {"higher contrast, dark", [] { return higherContrastScheme(true); }, 7, 7, 7},
};

TEST_F(Schemes, EveryTextAndFocusMarkStandsOutAsItsSchemePromises) {
    // The results below point into this vector, so it must not change while they are in use.
    const std::vector<Shown> texts = textsShown();
    const std::vector<Shown> marks = marksShown();
    for (const NamedScheme& scheme : AllSchemes) {
        // The scheme has to be fixed and applied before anything is measured, as each picture is
        // drawn afresh in the scheme then in force.
        guiFixScheme(scheme.make());
        guiApplyScheme();
        std::printf("%s scheme: lowest contrast ratio\n", scheme.name);
        // The enabled and the disabled text of each kind, to tell them apart.
        std::vector<std::pair<const Shown*, Measured>> results;
        for (const Shown& thing : texts) {
            const Measured m = measure(thing, "WMgy#", "     ");
            std::printf("  %-12s %-34s %5.2f\n", thing.kind, thing.state, m.lowest);
            // Without this check, a thing that draws no text would keep the starting value of 99
            // and pass. A failure here ends the whole test, including the schemes still to come.
            ASSERT_FALSE(m.colours.empty()) << thing.kind << ", " << thing.state << ": no text drawn";
            EXPECT_GE(m.lowest, thing.disabled ? scheme.disabledAtLeast : scheme.textAtLeast)
                << scheme.name << ": " << thing.kind << ", " << thing.state;
            // Only texts are kept, because the comparison at the end concerns text colours and not
            // marks.
            results.emplace_back(&thing, m);
        }
        for (const Shown& thing : marks) {
            // "none" could be any string other than "mark"; it just leaves the focus unset.
            const Measured m = measure(thing, "mark", "none");
            std::printf("  %-12s %-34s %5.2f\n", thing.kind, thing.state, m.lowest);
            ASSERT_FALSE(m.colours.empty()) << thing.kind << ": no mark drawn";
            EXPECT_GE(m.lowest, scheme.markAtLeast) << scheme.name << ": the focus mark of the " << thing.kind;
        }
        // Disabled text keeps apart from the same kind's enabled text.
        for (const auto& [disabled, disabledText] : results) {
            if (!disabled->disabled) continue;
            for (const auto& [enabled, enabledText] : results) {
                // The kinds are C strings, so one side is made a string_view to compare the
                // characters rather than the addresses. The disabled push button, for example, is
                // compared with the active and the pressed one, while the message box has no
                // disabled row and is never compared.
                if (enabled->disabled || std::string_view(enabled->kind) != disabled->kind) continue;
                for (Colour shownDisabled : disabledText.colours)
                    EXPECT_EQ(enabledText.colours.count(shownDisabled), 0u)
                        << scheme.name << ": the " << disabled->kind << " draws disabled text as enabled";
            }
        }
    }
}

// The drawn test above only demands that disabled and enabled colours differ; this one demands a
// distance, read straight from the scheme without drawing. Against white text, a ratio of 2 means
// a disabled luminance of at most 1.05 / 2 - 0.05 = 0.475.
TEST_F(Schemes, TheHigherContrastSchemesKeepDisabledTextApartByItsGrey) {
    for (bool dark : {false, true}) {
        const Scheme scheme = higherContrastScheme(dark);
        EXPECT_GE(contrastRatio(scheme.disabledText, scheme.text), 2.0);
        EXPECT_GE(contrastRatio(scheme.fieldDisabledText, scheme.fieldText), 2.0);
        EXPECT_GE(contrastRatio(scheme.menuDisabledText, scheme.menuText), 2.0);
    }
}

TEST_F(Schemes, ForcedColoursDrawEveryTextInTheSystemsColours) {
    SystemColours system;
    system.canvas = 0xFF000000;
    system.canvasText = 0xFFFFFFFF;
    // This and the highlight colour are backgrounds that equal none of the four text colours, so
    // text drawn in either of them would fail below.
    system.buttonFace = 0xFF101010;
    system.buttonText = 0xFFFFFF00;
    system.highlight = 0xFF1AEBFF;
    system.highlightText = 0xFF000000;
    system.grayText = 0xFF3FF23F;
    Appearance forced;
    forced.forcedColours = true;
    forced.prefersDark = true;  // forced colours come first
    forced.forced = system;
    // Equality with the forced scheme shows that the dark wish set above has no say once colours
    // are forced.
    EXPECT_EQ(schemeForAppearance(forced), forcedColoursScheme(system));
    guiFixScheme(forcedColoursScheme(system));
    guiApplyScheme();
    // Masked like the colours measure() collects, which have lost their top byte.
    const std::set<Colour> systemTexts{system.canvasText & 0xFFFFFF, system.buttonText & 0xFFFFFF,
                                       system.highlightText & 0xFFFFFF, system.grayText & 0xFFFFFF};
    for (const Shown& thing : textsShown()) {
        const Measured m = measure(thing, "WMgy#", "     ");
        // Each differing pixel counts, so the test also needs text drawn in solid colours: an edge
        // pixel blended with its background would not be in the set.
        for (Colour colour : m.colours)
            EXPECT_EQ(systemTexts.count(colour), 1u) << thing.kind << ", " << thing.state << ": " << std::hex << colour;
    }
}

// One Appearance is changed step by step, so each expectation depends on the wishes set before it,
// and the order of the steps matters.
TEST_F(Schemes, TheToolkitChoosesBySystemWish) {
    Appearance wish;
    EXPECT_EQ(schemeForAppearance(wish), defaultScheme());
    wish.prefersDark = true;
    EXPECT_EQ(schemeForAppearance(wish), darkScheme());
    // The dark wish is still set here: more contrast outranks it, and it then only selects the
    // dark variant. Clearing it below gives the light variant.
    wish.prefersMoreContrast = true;
    EXPECT_EQ(schemeForAppearance(wish), higherContrastScheme(true));
    wish.prefersDark = false;
    EXPECT_EQ(schemeForAppearance(wish), higherContrastScheme(false));
}

}  // namespace
}  // namespace rgui
