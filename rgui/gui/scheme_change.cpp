// Following the system's wish for colours: which scheme the program wants
// for a wish, and the change of scheme on a running screen, which leaves it
// as a fresh start in the new scheme would have drawn it.

#include <rgui/gui/internal/scheme_change.hpp>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <rgui/display/display.hpp>
#include <rgui/display/font.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>

namespace rgui {
namespace {

struct Following {
    SchemeChooser chooser = nullptr;
    // guiFixScheme() fixed every named colour.
    bool wholeFixed = false;
    // guiApplyScheme() has drawn a scheme since the screen opened.
    bool applied = false;
    // The wish the scheme on the screen was chosen for.
    Appearance wish;
    // The program changed its choice: the next update asks the chooser anew.
    bool chooseAgain = false;
    // The program fixed a scheme: the screen still shows this one, until the
    // next update changes it.
    std::optional<Scheme> shownBeforeFix;
    // Scheme changes and arrivals of glyphs so far; a root drawn after
    // fewer is drawn again.
    unsigned changes = 0;
    // The font's count of glyph arrivals when last looked at.
    unsigned glyphArrivals = 0;
    std::vector<GuiRoot*> roots;
};

Following& following() {
    static Following instance;
    return instance;
}

// What the program drew itself, it drew in the display's default colours
// (SchemeText on SchemeFace) or in colours of its own: the first change to
// the new scheme's, the others stay.
class Recolouring {
public:
    Recolouring(const Scheme& from, const Scheme& to) {
        // Where text and face were one colour, nothing tells them apart.
        if (from.face == from.text) return;
        if (from.face != to.face) pairs_.emplace_back(from.face, to.face);
        if (from.text != to.text) pairs_.emplace_back(from.text, to.text);
    }
    bool empty() const { return pairs_.empty(); }
    void apply(Image& image) const {
        Colour* pixel = image.data();
        Colour* const end = pixel + static_cast<std::ptrdiff_t>(image.width()) * image.height();
        for (; pixel != end; ++pixel)
            for (const auto& [from, to] : pairs_)
                if (*pixel == from) {
                    *pixel = to;
                    break;
                }
    }
    void apply(const std::unique_ptr<Image>& image) const {
        if (image) apply(*image);
    }

private:
    std::vector<std::pair<Colour, Colour>> pairs_;
};

// Everything a root keeps of the screen as it was: its widgets' backgrounds,
// its menu bar's and drop-downs', and the pictures it names.
void recolourKept(GuiRoot& root, const Recolouring& recolouring) {
    for (Widget* widget = root.firstWidget; widget; widget = widget->next) recolouring.apply(widget->background);
    recolouring.apply(root.barBackground);
    for (Menu* menu = root.firstMenu; menu; menu = menu->next) recolouring.apply(menu->dropBackground);
    for (Image* picture : root.savedScreens)
        if (picture) recolouring.apply(*picture);
}

void redrawShown(Widget& widget) {
    if (widget.state == WidgetHidden) return;
    widgetRedraw(widget);
    if (!widget.group) return;
    for (Widget* child : widget.group->children)
        if (child) redrawShown(*child);
}

}  // namespace

void guiRedraw(GuiRoot& root) {
    lockScreen();
    if (root.drawUnderWidgets) root.drawUnderWidgets();
    for (Widget* widget = root.firstWidget; widget; widget = widget->next) redrawShown(*widget);
    if (root.pointerGrab) redrawShown(*root.pointerGrab);
    if (root.menuBarShown != 0 && root.menuRedraw) root.menuRedraw(&root);
    unlockScreen();
    root.schemeDrawn = following().changes;
}

namespace {

// The screen shows `before` and is to show the scheme in use.
void redrawInScheme(const Scheme& before) {
    const Scheme scheme = currentScheme();
    Following& f = following();
    if (!f.applied || before == scheme) return;
    if (foregroundColour() == before.text && backgroundColour() == before.face) setColours(scheme.text, scheme.face);
    const Recolouring recolouring(before, scheme);
    if (!recolouring.empty()) {
        Image screen = screenImage();
        recolouring.apply(screen);
        lockScreen();
        blitImage(0, 0, screen);
        unlockScreen();
        for (GuiRoot* root : f.roots) recolourKept(*root, recolouring);
    }
    ++f.changes;
}

}  // namespace

void guiChangeScheme(const Scheme& scheme) {
    const Scheme before = following().shownBeforeFix.value_or(currentScheme());
    following().shownBeforeFix.reset();
    setSchemeColours(scheme);
    redrawInScheme(before);
}

void guiFollowSystemScheme(SchemeChooser chooser) {
    Following& f = following();
    f.chooser = chooser;
    f.wholeFixed = false;
    SchemeSetByProgram = 0;
    f.chooseAgain = true;
}

void guiFixScheme(const Scheme& scheme) {
    Following& f = following();
    f.wholeFixed = true;
    SchemeSetByProgram = 1;
    if (!f.shownBeforeFix) f.shownBeforeFix = currentScheme();
    setSchemeColours(scheme);
}

Scheme guiSchemeFor(const Appearance& appearance) {
    if (SchemeSetByProgram != 0) return currentScheme();
    const SchemeChooser chooser = following().chooser;
    return chooser ? chooser(appearance) : schemeForAppearance(appearance);
}

namespace detail {

void rootCreated(GuiRoot& root) {
    following().roots.push_back(&root);
    root.schemeDrawn = following().changes;
}

void rootDestroyed(GuiRoot& root) { std::erase(following().roots, &root); }

Appearance schemeApplied() {
    Following& f = following();
    f.applied = true;
    f.chooseAgain = false;
    f.shownBeforeFix.reset();
    f.wish = systemAppearance();
    return f.wish;
}

bool wholeSchemeFixed() { return following().wholeFixed; }

bool followScheme(GuiRoot& root) {
    Following& f = following();
    if (!screenIsOpen()) return false;
    // Glyphs that arrived draw the texts that showed boxes for them,
    // whether the program follows the system's colours or not.
    if (const unsigned arrivals = fontGlyphArrivals(); arrivals != f.glyphArrivals) {
        f.glyphArrivals = arrivals;
        ++f.changes;
    }
    if (f.applied && f.shownBeforeFix) guiChangeScheme(currentScheme());
    if (f.applied && SchemeSetByProgram == 0) {
        const Appearance wish = systemAppearance();
        if (wish != f.wish || f.chooseAgain) {
            f.wish = wish;
            f.chooseAgain = false;
            guiChangeScheme(guiSchemeFor(wish));
        }
    }
    if (root.schemeDrawn == f.changes) return false;
    guiRedraw(root);
    return true;
}

}  // namespace detail
}  // namespace rgui
