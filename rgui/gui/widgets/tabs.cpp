#include <rgui/gui/widgets/tabs.hpp>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include <rgui/display/image.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

constexpr int CaptionPadding = 8;  // on each side of a tab's caption
constexpr int Lift = 2;            // how much higher the shown tab stands

// The readers' parts: the tabs are parts 1 ... n, the list holding them and
// the panel of each page far above them.
constexpr int TabListPart = AccessMaxPart;
constexpr int FirstPanelPart = 1 << 23;

struct Tab {
    std::string caption;  // UTF-8, as widget texts are kept
    PixelRect rect;       // the tab as it stands when not shown
};

// A widget on a page, with the state it takes while its page is shown.
struct PageWidget {
    Widget* widget;
    int page;
    int shownState;
};

struct TabsData : WidgetKindState {
    std::vector<Tab> tabs;
    std::vector<PageWidget> pageWidgets;
    int rowHeight = 0;
};

// The tabs keep the shown page's number in `value`; the row's picture of
// the screen under it in image1.
TabsData& dataOf(Widget& tabs) { return static_cast<TabsData&>(*tabs.kindState); }
const TabsData& dataOf(const Widget& tabs) { return static_cast<const TabsData&>(*tabs.kindState); }
Image* rowBackground(const Widget& tabs) { return tabs.image1.get(); }

int count(const Widget& tabs) { return static_cast<int>(dataOf(tabs).tabs.size()); }

int tabWidth(const std::string& caption) {
    const long long width = 8LL * widget_text::cells(caption) + 2 * CaptionPadding;
    return static_cast<int>(std::min<long long>(width, INT_MAX / 4));
}

int tabAt(const Widget& tabs, int px, int py) {
    const TabsData& data = dataOf(tabs);
    if (py < tabs.y || py - tabs.y >= data.rowHeight) return -1;
    for (std::size_t i = 0; i < data.tabs.size(); ++i) {
        const PixelRect& r = data.tabs[i].rect;
        if (px >= r.x && px - r.x < r.width) return static_cast<int>(i);
    }
    return -1;
}

bool onShownPage(const Widget& tabs, const Widget* widget) {
    for (const PageWidget& entry : dataOf(tabs).pageWidgets)
        if (entry.widget == widget) return entry.page == tabs.value;
    return false;
}

// Shows the shown page's widgets (in the state each had when last shown)
// and hides the rest, all of them while the tabs are hidden. A focus on a
// widget hidden here goes to the tabs, or to none when they are hidden.
void showPages(Widget& tabs) {
    GuiRoot& root = *tabs.root;
    const bool tabsShown = tabs.state == WidgetActive || tabs.state == WidgetDisabled;
    bool focusHidden = false;
    for (PageWidget& entry : dataOf(tabs).pageWidgets) {
        Widget& widget = *entry.widget;
        if (!tabsShown || entry.page != tabs.value) {
            if (widget.state == WidgetHidden) continue;
            entry.shownState = widget.state;
            focusHidden = focusHidden || root.focusWidget == &widget;
            widgetHide(widget);
        } else if (widget.state == WidgetHidden) {
            if (entry.shownState == WidgetDisabled)
                widgetDisable(widget);
            else
                widgetShow(widget);
        }
    }
    if (focusHidden) guiSetFocus(root, tabs.state == WidgetActive ? &tabs : nullptr, 0);
}

void drawTab(const Tab& tab, int rowTop, int rowHeight, bool shown, bool active) {
    const PixelRect& r = tab.rect;
    const int top = shown ? rowTop : r.y;
    const int height = shown ? rowHeight + 1 : r.height;
    fillRect(r.x, top, r.width, height, SchemeFace);
    drawRaisedBevel(r.x, top, r.width, height, SchemeFace);
    // The shown tab opens into its page: no line below it.
    if (shown) fillRect(r.x + 1, rowTop + rowHeight, std::max(r.width - 2, 0), 1, SchemeFace);
    const double textY = top + (height - static_cast<double>(FontHeight)) / 2.0;
    const Colour text = active ? SchemeText : disabledTextColour();
    // The shown tab's caption is drawn twice, one pixel apart, which makes it bold.
    if (shown) drawText(r.x + CaptionPadding + 1, textY, widget_text::drawable(tab.caption), text);
    drawText(r.x + CaptionPadding, textY, widget_text::drawable(tab.caption), text);
}

void drawTabs(Widget* widget) {
    Widget& tabs = *widget;
    if (!widgetBeginDraw(tabs)) {
        showPages(tabs);
        return;
    }
    const TabsData& data = dataOf(tabs);
    const int x = tabs.x, y = tabs.y, w = tabs.width, h = tabs.height, row = data.rowHeight;
    const bool active = tabs.state == WidgetActive;
    if (rectangleNearScreen(x, y, w, h)) {
        // The row is drawn over the screen that was under it; the page area
        // is only framed, so its widgets keep what they drew.
        if (Image* under = rowBackground(tabs)) blitImage(x, y, *under);
        drawRaisedBevel(x, y + row, w, h - row, SchemeFace);
        for (std::size_t i = 0; i < data.tabs.size(); ++i)
            if (static_cast<int>(i) != tabs.value) drawTab(data.tabs[i], y, row, false, active);
        const Tab& shown = data.tabs[static_cast<std::size_t>(tabs.value)];
        drawTab(shown, y, row, true, active);
        widgetDrawFocusMark(tabs, shown.rect.x + 3, y + 3, shown.rect.width - 6, row - 4);
    }
    widgetEndDraw();
    showPages(tabs);
}

void showPage(Widget& tabs, int page) {
    tabs.value = std::clamp(page, 0, count(tabs) - 1);
    widgetRedraw(tabs);
}

// Shows the page and reports the change, as every user's choice does.
int choose(Widget& tabs, int page) {
    if (page < 0 || page >= count(tabs) || page == tabs.value) return 0;
    showPage(tabs, page);
    widgetReportChange(tabs);
    return ReportClick;
}

int step(const Widget& tabs, int by) {
    const int n = count(tabs);
    return ((tabs.value + by) % n + n) % n;
}

int pressTabs(Widget* tabs, Widget*) {
    return choose(*tabs, tabAt(*tabs, tabs->root->mouseX, tabs->root->mouseY));
}

int dragTabs(Widget*, Widget*) { return 0; }

int releaseTabs(Widget*, Widget*) { return 0; }

int keyTabs(Widget* tabs, int keyCode, int keyExtended) {
    if (isExtendedKey(keyCode, keyExtended, scan::Right)) return choose(*tabs, step(*tabs, 1));
    if (isExtendedKey(keyCode, keyExtended, scan::Left)) return choose(*tabs, step(*tabs, -1));
    if (isExtendedKey(keyCode, keyExtended, scan::Home)) return choose(*tabs, 0);
    if (isExtendedKey(keyCode, keyExtended, scan::End)) return choose(*tabs, count(*tabs) - 1);
    return 0;
}

int shortcutTabs(Widget* tabs, int keyCode, int keyExtended);

// The tabs that answer the root's page keys: the innermost holding the
// focus (on their row or their shown page), else the first shown.
const Widget* answeringTabs(const GuiRoot& root) {
    const Widget* first = nullptr;
    for (const Widget* widget = root.firstWidget; widget; widget = widget->next) {
        if (widget->onShortcut != shortcutTabs || widget->state != WidgetActive) continue;
        if (root.focusWidget && (root.focusWidget == widget || onShownPage(*widget, root.focusWidget))) return widget;
        if (!first) first = widget;
    }
    return first;
}

// The direction a key moves through the pages from anywhere in the root:
// Ctrl+Tab and Ctrl+Page Down forward, Ctrl+Shift+Tab and Ctrl+Page Up back.
int pageKeyDirection(const GuiRoot& root) {
    if (isPlainKeyWith(root, KeyCtrl, KeyTab) || isKeyWith(root, KeyCtrl, scan::PageDown)) return 1;
    if (isPlainKeyWith(root, KeyCtrl | KeyShift, KeyTab) || isKeyWith(root, KeyCtrl, scan::PageUp)) return -1;
    return 0;
}

int shortcutTabs(Widget* tabs, int, int) {
    const int direction = pageKeyDirection(*tabs->root);
    if (direction == 0 || answeringTabs(*tabs->root) != tabs) return 0;
    choose(*tabs, step(*tabs, direction));
    // The key is the tabs' even where there is only one page.
    return ReportClick;
}

int panelPart(int page) { return FirstPanelPart + page; }

// A panel holding a plain list of page tabs and the shown page's panel.
void describeTabs(const Widget* tabs, AccessNode& node) {
    const TabsData& data = dataOf(*tabs);
    node.role = AccessRole::Panel;
    const bool focused = node.has(access::Focused);
    const bool focusable = node.has(access::Focusable);
    // The row is one stop of Tab: its shown tab takes the focus.
    node.states &= ~(access::Focused | access::Focusable);
    const std::uint32_t shared = node.states & (access::Enabled | access::Showing);
    AccessNode list;
    list.id = accessPartId(node.id, TabListPart);
    list.role = AccessRole::PageTabList;
    list.states = shared;
    list.rect = {tabs->x, tabs->y, tabs->width, data.rowHeight};
    list.name = tabs->accessName;
    const AccessId panelId = accessPartId(node.id, panelPart(tabs->value));
    for (std::size_t i = 0; i < data.tabs.size(); ++i) {
        AccessNode tab;
        tab.id = accessPartId(node.id, static_cast<int>(i) + 1);
        tab.role = AccessRole::PageTab;
        tab.name = data.tabs[i].caption;
        tab.rect = data.tabs[i].rect;
        tab.states = shared | access::Selectable;
        if (static_cast<int>(i) == tabs->value) {
            tab.states |= access::Selected;
            if (focusable) tab.states |= access::Focusable;
            if (focused) tab.states |= access::Focused;
            tab.labelFor = panelId;
        }
        list.children.push_back(std::move(tab));
    }
    node.children.push_back(std::move(list));
    AccessNode panel;
    panel.id = panelId;
    panel.role = AccessRole::TabPanel;
    panel.name = data.tabs[static_cast<std::size_t>(tabs->value)].caption;
    panel.states = shared;
    panel.rect = tabsPageArea(*tabs);
    node.children.push_back(std::move(panel));
}

// A reader's click on a tab shows its page; its focus request gives the
// row the focus.
int actOnTabs(Widget* tabs, const AccessAction& action, int part) {
    if (action.kind == AccessActionKind::Focus) return TakeFocus;
    if (action.kind != AccessActionKind::Press || part < 1 || part > count(*tabs)) return 0;
    return choose(*tabs, part - 1);
}

constexpr WidgetKind TabsKind{
    .onDraw = drawTabs,
    .onPress = pressTabs,
    .onDrag = dragTabs,
    .onRelease = releaseTabs,
    .onKey = keyTabs,
    .onDescribe = describeTabs,
    .onAction = actOnTabs,
    .onShortcut = shortcutTabs,
};

Widget* createTabs(GuiRoot& root, int x, int y, int width, int height, std::vector<std::string> captions) {
    if (captions.empty()) return nullptr;
    auto data = std::unique_ptr<TabsData>(new (std::nothrow) TabsData());
    if (!data) return nullptr;
    data->rowHeight = FontHeight + 8;
    height = std::max(height, data->rowHeight + 2);
    long long left = x;
    for (std::string& caption : captions) {
        const int w = tabWidth(caption);
        const int tabX = static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX / 2));
        const int tabY = static_cast<int>(std::min<long long>(static_cast<long long>(y) + Lift, INT_MAX));
        data->tabs.push_back({std::move(caption), {tabX, tabY, w, data->rowHeight - Lift}});
        left += w;
    }
    Widget* tabs = guiNewWidget(root, x, y, width, height);
    if (!tabs) return nullptr;
    tabs->kindState = std::move(data);
    widgetSetKind(*tabs, TabsKind);
    if (!guiFinishWidget(*tabs)) return nullptr;
    const int row = dataOf(*tabs).rowHeight;
    // The row's part of the screen under the tabs, which every drawing puts back.
    if (tabs->background && (tabs->image1 = createImage(tabs->width, std::min(row, tabs->height)))) {
        for (int line = 0; line < tabs->image1->height(); ++line)
            std::memcpy(tabs->image1->row(line), tabs->background->row(line),
                        sizeof(Colour) * static_cast<std::size_t>(tabs->width));
        // A change of scheme recolours it with the root's other pictures.
        root.savedScreens.push_back(tabs->image1.get());
    }
    // Only the row takes the mouse: presses on the page go to its widgets.
    if ((tabs->mask = createImage(tabs->width, tabs->height)))
        for (int line = 0; line < std::min(row, tabs->height); ++line)
            std::fill_n(tabs->mask->row(line), tabs->width, Colour{0});
    return tabs;
}

}  // namespace

Widget* tabsCreate(GuiRoot& root, int x, int y, int width, int height, const std::vector<std::u8string>& captions) {
    std::vector<std::string> stored;
    for (const std::u8string& caption : captions) stored.push_back(widget_text::fromUtf8(caption));
    return createTabs(root, x, y, width, height, std::move(stored));
}

Widget* tabsCreate(GuiRoot& root, int x, int y, int width, int height, const std::vector<std::string>& captions) {
    std::vector<std::string> stored;
    for (const std::string& caption : captions) stored.push_back(widget_text::fromBytes(caption));
    return createTabs(root, x, y, width, height, std::move(stored));
}

Widget* tabsCreate(GuiRoot& root, const PixelRect& cell, const std::vector<std::u8string>& captions) {
    return tabsCreate(root, cell.x, cell.y, cell.width, cell.height, captions);
}

void tabsAddToPage(Widget& tabs, int page, Widget& widget) {
    if (page < 0 || page >= count(tabs) || &widget == &tabs || widget.root != tabs.root) return;
    TabsData& data = dataOf(tabs);
    const int state = widget.state == WidgetDisabled ? WidgetDisabled : WidgetActive;
    auto known = std::find_if(data.pageWidgets.begin(), data.pageWidgets.end(),
                              [&](const PageWidget& entry) { return entry.widget == &widget; });
    if (known != data.pageWidgets.end())
        known->page = page;
    else
        data.pageWidgets.push_back({&widget, page, state});
    widget.accessHolder = &tabs;
    widget.accessHolderPart = panelPart(page);
    showPages(tabs);
}

int tabsShownPage(const Widget& tabs) { return tabs.value; }

void tabsShowPage(Widget& tabs, int page) { showPage(tabs, page); }

int tabsCount(const Widget& tabs) { return count(tabs); }

PixelRect tabsPageArea(const Widget& tabs) {
    const int row = dataOf(tabs).rowHeight;
    // Near the end of the int range the area stops at it.
    const auto at = [](long long place) { return static_cast<int>(std::min<long long>(place, INT_MAX)); };
    return {at(tabs.x + 1LL), at(static_cast<long long>(tabs.y) + row + 1), std::max(tabs.width - 2, 0),
            std::max(tabs.height - row - 2, 0)};
}

}  // namespace rgui
