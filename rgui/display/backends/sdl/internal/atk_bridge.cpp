#include <rgui/display/backends/sdl/internal/atk_bridge.hpp>

#include <atk-bridge.h>
#include <atk/atk.h>
#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Everything below the program's calls runs on the bridge's thread, the one
// that runs GLib's default main context: ATK and the AT-SPI bridge are
// used from that thread only.

namespace rgui {

namespace detail {
[[gnu::visibility("hidden")]] bool accessActionsFull();  // accessibility.cpp
}  // namespace detail

namespace {

// What one ATK object stands for: a node of the description, the window or
// the application; kept in the object itself.
enum Interfaces : unsigned {
    HasAction = 1,
    HasValue = 2,
    HasText = 4,
    HasSelection = 8,
};

struct NodeData {
    AccessNode node;  // children left out: they are the objects below
    std::vector<AtkObject*> children;
    AtkObject* parent = nullptr;
    int index = 0;
    AtkRole role = ATK_ROLE_UNKNOWN;
    // The application and window objects, which no node describes.
    bool container = false;
};

struct RguiAtkObject {
    AtkObject parent;
    NodeData* data;
};
struct RguiAtkObjectClass {
    AtkObjectClass parentClass;
};

class Bridge;
Bridge* theBridge = nullptr;  // one display service, so one bridge

NodeData& dataOf(gpointer object) { return *reinterpret_cast<RguiAtkObject*>(object)->data; }

// --- The base type: AtkObject with children, states and a place -------------

GType baseType();
gpointer baseParentClass = nullptr;

void finalizeObject(GObject* object) {
    delete reinterpret_cast<RguiAtkObject*>(object)->data;
    G_OBJECT_CLASS(baseParentClass)->finalize(object);
}

gint nChildren(AtkObject* object) { return static_cast<gint>(dataOf(object).children.size()); }

AtkObject* refChild(AtkObject* object, gint index) {
    const NodeData& data = dataOf(object);
    if (index < 0 || static_cast<std::size_t>(index) >= data.children.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(data.children[static_cast<std::size_t>(index)]));
}

gint indexInParent(AtkObject* object) { return dataOf(object).index; }

AtkObject* parentOf(AtkObject* object) { return dataOf(object).parent; }

AtkStateSet* refStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const NodeData& data = dataOf(object);
    if (data.container) {
        for (AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_SHOWING, ATK_STATE_VISIBLE})
            atk_state_set_add_state(set, state);
        if (data.role == ATK_ROLE_FRAME) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
        return set;
    }
    const std::uint32_t s = data.node.states;
    const auto add = [&](bool on, AtkStateType state) {
        if (on) atk_state_set_add_state(set, state);
    };
    add(s & access::Enabled, ATK_STATE_ENABLED);
    add(s & access::Enabled, ATK_STATE_SENSITIVE);
    add(s & access::Showing, ATK_STATE_SHOWING);
    add(s & access::Showing, ATK_STATE_VISIBLE);
    add(s & access::Focusable, ATK_STATE_FOCUSABLE);
    add(s & access::Focused, ATK_STATE_FOCUSED);
    add(s & access::Pressed, ATK_STATE_PRESSED);
    add(s & access::Checkable, ATK_STATE_CHECKABLE);
    add(s & access::Checked, ATK_STATE_CHECKED);
    add(s & access::Selectable, ATK_STATE_SELECTABLE);
    add(s & access::Selected, ATK_STATE_SELECTED);
    add(s & access::Editable, ATK_STATE_EDITABLE);
    add(s & access::Editable, ATK_STATE_SINGLE_LINE);
    add(s & access::Vertical, ATK_STATE_VERTICAL);
    add(data.node.hasValue && !(s & access::Vertical), ATK_STATE_HORIZONTAL);
    add(s & access::Expanded, ATK_STATE_EXPANDED);
    add(data.node.role == AccessRole::Menu, ATK_STATE_EXPANDABLE);
    return set;
}

AtkRelationSet* refRelationSet(AtkObject* object);

void baseClassInit(gpointer klass, gpointer) {
    baseParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = finalizeObject;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = nChildren;
    atk->ref_child = refChild;
    atk->get_index_in_parent = indexInParent;
    atk->get_parent = parentOf;
    atk->ref_state_set = refStateSet;
    atk->ref_relation_set = refRelationSet;
}

GType baseType() {
    static GType type = 0;
    if (type == 0) {
        const GTypeInfo info{sizeof(RguiAtkObjectClass), nullptr, nullptr, baseClassInit, nullptr, nullptr,
                             sizeof(RguiAtkObject),      0,       nullptr, nullptr};
        type = g_type_register_static(ATK_TYPE_OBJECT, "RguiAccessible", &info, GTypeFlags(0));
    }
    return type;
}

// --- Interfaces ---------------------------------------------------------------

// False when the program's queue refused the action: the reader is told it
// was not done.
bool post(AtkObject* object, AccessActionKind kind, double value = 0) {
    return postAccessAction({dataOf(object).node.id, kind, value});
}

// Component: the rectangle on the desktop (bridge placement).
void getExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords);
gboolean grabFocus(AtkComponent* component) { return post(ATK_OBJECT(component), AccessActionKind::Focus); }
void componentInit(gpointer iface, gpointer) {
    auto* c = static_cast<AtkComponentIface*>(iface);
    c->get_extents = getExtents;
    c->grab_focus = grabFocus;
}

// Action: one action, the click.
gint nActions(AtkAction*) { return 1; }
gboolean doAction(AtkAction* action, gint index) {
    if (index != 0) return FALSE;
    if (!(dataOf(action).node.states & access::Enabled)) return FALSE;
    return post(ATK_OBJECT(action), AccessActionKind::Press);
}
const gchar* actionName(AtkAction* action, gint index) {
    if (index != 0) return nullptr;
    const NodeData& data = dataOf(action);
    if (data.node.states & access::Checkable) return "toggle";
    if (data.node.role == AccessRole::ListItem) return "select";
    if (data.node.role == AccessRole::TextField) return "activate";
    return "click";
}
void actionInit(gpointer iface, gpointer) {
    auto* a = static_cast<AtkActionIface*>(iface);
    a->get_n_actions = nActions;
    a->do_action = doAction;
    a->get_name = actionName;
}

// Value: the value with its range; setting it asks the program.
void valueOf(AtkValue* value, GValue* out, double number) {
    (void)value;
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, number);
}
void currentValue(AtkValue* value, GValue* out) { valueOf(value, out, dataOf(value).node.value); }
void minimumValue(AtkValue* value, GValue* out) { valueOf(value, out, dataOf(value).node.minimum); }
void maximumValue(AtkValue* value, GValue* out) { valueOf(value, out, dataOf(value).node.maximum); }
void minimumIncrement(AtkValue* value, GValue* out) { valueOf(value, out, 1); }
gboolean setCurrentValue(AtkValue* value, const GValue* in) {
    if (!G_VALUE_HOLDS(in, G_TYPE_DOUBLE) && !g_value_type_transformable(G_VALUE_TYPE(in), G_TYPE_DOUBLE))
        return FALSE;
    GValue number = G_VALUE_INIT;
    g_value_init(&number, G_TYPE_DOUBLE);
    g_value_transform(in, &number);
    return post(ATK_OBJECT(value), AccessActionKind::SetValue, g_value_get_double(&number));
}
void valueAndText(AtkValue* value, gdouble* number, gchar** text) {
    if (number) *number = dataOf(value).node.value;
    if (text) *text = nullptr;
}
AtkRange* range(AtkValue* value) {
    const AccessNode& node = dataOf(value).node;
    return atk_range_new(node.minimum, node.maximum, nullptr);
}
gdouble increment(AtkValue*) { return 1; }
void setValue(AtkValue* value, gdouble number) { post(ATK_OBJECT(value), AccessActionKind::SetValue, number); }
void valueInit(gpointer iface, gpointer) {
    auto* v = static_cast<AtkValueIface*>(iface);
    v->get_current_value = currentValue;
    v->get_maximum_value = maximumValue;
    v->get_minimum_value = minimumValue;
    v->set_current_value = setCurrentValue;
    v->get_minimum_increment = minimumIncrement;
    v->get_value_and_text = valueAndText;
    v->get_range = range;
    v->get_increment = increment;
    v->set_value = setValue;
}

// Text: a field's text and cursor, an announcement log's lines. Offsets
// count characters.
gint characters(const std::string& utf8) {
    return static_cast<gint>(g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())));
}
const std::string& textOf(gpointer object) {
    const NodeData& data = dataOf(object);
    return data.node.text;
}
gchar* getText(AtkText* text, gint start, gint end) {
    const std::string& all = textOf(text);
    const gint length = characters(all);
    if (end < 0 || end > length) end = length;
    start = std::clamp<gint>(start, 0, end);
    const gchar* from = g_utf8_offset_to_pointer(all.c_str(), start);
    const gchar* to = g_utf8_offset_to_pointer(all.c_str(), end);
    return g_strndup(from, static_cast<gsize>(to - from));
}
gint characterCount(AtkText* text) {
    const std::string& all = textOf(text);
    return characters(all);
}
gint caretOffset(AtkText* text) { return dataOf(text).node.cursor; }
gunichar characterAt(AtkText* text, gint offset) {
    if (offset < 0 || offset >= characterCount(text)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(textOf(text).c_str(), offset));
}
gboolean setCaret(AtkText*, gint) { return FALSE; }

// Where characters are: the node's rectangle, the finest place the
// description knows, for any character or range in the text (a range's end
// beyond it counts as its end); an empty rectangle for none. Answered at
// once whatever the range: ATK's fallback would ask character by character.
void characterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    if (offset < 0 || offset >= characterCount(text)) {
        for (gint* out : {x, y, width, height})
            if (out) *out = 0;
        return;
    }
    getExtents(ATK_COMPONENT(text), x, y, width, height, coords);
}
void rangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords, AtkTextRectangle* rect) {
    if (!rect) return;
    end = std::min(end, characterCount(text));
    if (start < 0 || end <= start) {
        *rect = {0, 0, 0, 0};
        return;
    }
    getExtents(ATK_COMPONENT(text), &rect->x, &rect->y, &rect->width, &rect->height, coords);
}

// The piece of the text at a character offset that a reader speaks as the
// caret moves: the character, the word (or the one before, between words),
// the sentence, or the line. One pass over the text.
bool isWordCharacter(gunichar c) { return !g_unichar_isspace(c) && !g_unichar_ispunct(c); }
bool endsSentence(gunichar c) { return c == '.' || c == '!' || c == '?'; }
gchar* stringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* startOut, gint* endOut) {
    const std::string& all = textOf(text);
    std::vector<gunichar> chars;
    for (const gchar* p = all.c_str(); *p; p = g_utf8_next_char(p)) chars.push_back(g_utf8_get_char(p));
    const gint length = static_cast<gint>(chars.size());
    gint start = -1, end = -1;
    const auto at = [&](gint i) { return chars[static_cast<std::size_t>(i)]; };
    if (offset >= 0 && offset <= length) {
        switch (granularity) {
            case ATK_TEXT_GRANULARITY_CHAR:
                start = offset;
                end = std::min(offset + 1, length);
                break;
            case ATK_TEXT_GRANULARITY_WORD: {
                gint i = offset;
                if (i == length || !isWordCharacter(at(i))) {  // between words: the one before
                    while (i > 0 && !isWordCharacter(at(i - 1))) --i;
                    if (i > 0) --i;
                }
                if (i < length && isWordCharacter(at(i))) {
                    start = end = i;
                    while (start > 0 && isWordCharacter(at(start - 1))) --start;
                    while (end < length && isWordCharacter(at(end))) ++end;
                } else {
                    start = end = offset;
                }
                break;
            }
            case ATK_TEXT_GRANULARITY_SENTENCE: {
                // From after the previous sentence's end (and the spaces
                // following it) to this one's end mark or line end.
                start = offset;
                while (start > 0 && at(start - 1) != '\n' &&
                       !(endsSentence(at(start - 1)) && (start == length || g_unichar_isspace(at(start)))))
                    --start;
                while (start < offset && g_unichar_isspace(at(start))) ++start;
                end = offset;
                while (end < length && at(end) != '\n' && !endsSentence(at(end))) ++end;
                while (end < length && endsSentence(at(end))) ++end;
                break;
            }
            case ATK_TEXT_GRANULARITY_LINE:
            case ATK_TEXT_GRANULARITY_PARAGRAPH:
                start = offset;
                while (start > 0 && at(start - 1) != '\n') --start;
                end = offset;
                while (end < length && at(end) != '\n') ++end;
                break;
        }
    }
    if (startOut) *startOut = start;
    if (endOut) *endOut = end;
    if (start < 0) return g_strdup("");
    const gchar* from = g_utf8_offset_to_pointer(all.c_str(), start);
    const gchar* to = g_utf8_offset_to_pointer(from, end - start);
    return g_strndup(from, static_cast<gsize>(to - from));
}

void textInit(gpointer iface, gpointer) {
    auto* t = static_cast<AtkTextIface*>(iface);
    t->get_text = getText;
    t->get_character_count = characterCount;
    t->get_caret_offset = caretOffset;
    t->get_character_at_offset = characterAt;
    t->set_caret_offset = setCaret;
    t->get_character_extents = characterExtents;
    t->get_range_extents = rangeExtents;
    t->get_string_at_offset = stringAt;
}

// Selection: a list's chosen row; choosing asks the program.
gboolean addSelection(AtkSelection* selection, gint index) {
    const NodeData& data = dataOf(selection);
    if (index < 0 || static_cast<std::size_t>(index) >= data.children.size()) return FALSE;
    return post(data.children[static_cast<std::size_t>(index)], AccessActionKind::Press);
}
gboolean childSelected(AtkSelection* selection, gint index) {
    const NodeData& data = dataOf(selection);
    if (index < 0 || static_cast<std::size_t>(index) >= data.children.size()) return FALSE;
    return (dataOf(data.children[static_cast<std::size_t>(index)]).node.states & access::Selected) != 0;
}
gint selectionCount(AtkSelection* selection) {
    gint count = 0;
    for (AtkObject* child : dataOf(selection).children) count += (dataOf(child).node.states & access::Selected) != 0;
    return count;
}
AtkObject* refSelection(AtkSelection* selection, gint nth) {
    for (AtkObject* child : dataOf(selection).children)
        if ((dataOf(child).node.states & access::Selected) && nth-- == 0) return ATK_OBJECT(g_object_ref(child));
    return nullptr;
}
void selectionInit(gpointer iface, gpointer) {
    auto* s = static_cast<AtkSelectionIface*>(iface);
    s->add_selection = addSelection;
    s->is_child_selected = childSelected;
    s->get_selection_count = selectionCount;
    s->ref_selection = refSelection;
}

// One type per set of interfaces, so a reader finds on each object only what
// it has.
GType typeFor(unsigned interfaces) {
    static std::map<unsigned, GType> types;
    if (auto found = types.find(interfaces); found != types.end()) return found->second;
    const GTypeInfo info{sizeof(RguiAtkObjectClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                         sizeof(RguiAtkObject),      0,       nullptr, nullptr};
    const std::string name = "RguiAccessible" + std::to_string(interfaces);
    const GType type = g_type_register_static(baseType(), name.c_str(), &info, GTypeFlags(0));
    const GInterfaceInfo component{componentInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    static const struct {
        unsigned flag;
        GType (*interfaceType)();
        GInterfaceInitFunc init;
    } Optional[] = {{HasAction, atk_action_get_type, actionInit},
                    {HasValue, atk_value_get_type, valueInit},
                    {HasText, atk_text_get_type, textInit},
                    {HasSelection, atk_selection_get_type, selectionInit}};
    for (const auto& optional : Optional) {
        if (!(interfaces & optional.flag)) continue;
        const GInterfaceInfo info{optional.init, nullptr, nullptr};
        g_type_add_interface_static(type, optional.interfaceType(), &info);
    }
    types.emplace(interfaces, type);
    return type;
}

AtkRole atkRole(AccessRole role) {
    switch (role) {
        case AccessRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
        case AccessRole::ToggleButton: return ATK_ROLE_TOGGLE_BUTTON;
        case AccessRole::CheckBox: return ATK_ROLE_CHECK_BOX;
        case AccessRole::TextField: return ATK_ROLE_ENTRY;
        case AccessRole::Slider: return ATK_ROLE_SLIDER;
        case AccessRole::ScrollBar: return ATK_ROLE_SCROLL_BAR;
        case AccessRole::List: return ATK_ROLE_LIST;
        case AccessRole::ListItem: return ATK_ROLE_LIST_ITEM;
        case AccessRole::MenuBar: return ATK_ROLE_MENU_BAR;
        case AccessRole::Menu: return ATK_ROLE_MENU;
        case AccessRole::MenuItem: return ATK_ROLE_MENU_ITEM;
        case AccessRole::CheckMenuItem: return ATK_ROLE_CHECK_MENU_ITEM;
        case AccessRole::Separator: return ATK_ROLE_SEPARATOR;
        case AccessRole::Label: return ATK_ROLE_LABEL;
    }
    return ATK_ROLE_UNKNOWN;
}

unsigned interfacesFor(const AccessNode& node) {
    unsigned interfaces = 0;
    switch (node.role) {
        case AccessRole::PushButton:
        case AccessRole::ToggleButton:
        case AccessRole::CheckBox:
        case AccessRole::ListItem:
        case AccessRole::Menu:
        case AccessRole::MenuItem:
        case AccessRole::CheckMenuItem:
        case AccessRole::TextField: interfaces |= HasAction; break;
        default: break;
    }
    if (node.hasValue) interfaces |= HasValue;
    if (node.hasText) interfaces |= HasText;
    if (node.role == AccessRole::List) interfaces |= HasSelection;
    return interfaces;
}

AtkObject* newObject(unsigned interfaces, AtkRole role) {
    auto* object = static_cast<RguiAtkObject*>(g_object_new(typeFor(interfaces), nullptr));
    object->data = new NodeData();
    object->data->role = role;
    atk_object_initialize(ATK_OBJECT(object), nullptr);
    atk_object_set_role(ATK_OBJECT(object), role);
    return ATK_OBJECT(object);
}

// --- The bridge -----------------------------------------------------------------

struct Listener {
    guint signal;
    gulong hook;
};

class Bridge final : public AtkBridge {
public:
    explicit Bridge(std::string name) : name_(std::move(name)) {}
    ~Bridge() override {
        g_main_context_invoke(nullptr, quitLoop, this);
        if (thread_.joinable()) thread_.join();
        theBridge = nullptr;
    }

    bool begin() {
        theBridge = this;
        thread_ = std::thread([this] { run(); });
        std::unique_lock lock(mutex_);
        started_.wait(lock, [this] { return ready_; });
        return running_;
    }

    void setTitle(const std::string& utf8Title) override {
        {
            const std::lock_guard lock(mutex_);
            title_ = utf8Title;
        }
        schedule();
    }
    void setPlacement(const Placement& placement) override {
        const std::lock_guard lock(mutex_);
        placement_ = placement;
    }
    void update(const AccessTree& tree) override {
        {
            const std::lock_guard lock(mutex_);
            pendingTree_ = tree;
            treePending_ = true;
        }
        schedule();
    }
    void announce(const std::string& utf8Text) override {
        {
            const std::lock_guard lock(mutex_);
            pendingAnnouncements_.push_back(utf8Text);
            // More lines than the notification can hold (each takes two
            // bytes at least) are never shown: only the newest are kept.
            if (pendingAnnouncements_.size() > MaxLogBytes / 2) pendingAnnouncements_.pop_front();
            if (announcementsDue_ != 0) return;
            // Readers speak a notification's name when it shows anew and
            // drop a second showing that follows at once, so the lines a
            // program announces together (a verdict, then the points) are
            // gathered into one.
            announcementsDue_ = g_timeout_add(AnnouncementGatheringMs, announcePending, this);
        }
    }

    Placement placement() {
        const std::lock_guard lock(mutex_);
        return placement_;
    }

    AtkObject* application() { return application_; }

    // On the bridge thread: the object of a node, or nullptr.
    AtkObject* objectOf(AccessId id) const {
        const auto found = objects_.find(id);
        return found == objects_.end() ? nullptr : found->second;
    }
    // On the bridge thread: the label that names a node, or 0.
    AccessId labelOf(AccessId id) const {
        const auto found = labelledBy_.find(id);
        return found == labelledBy_.end() ? 0 : found->second;
    }

    // AtkUtil's global event listeners, as the AT-SPI bridge asks for them:
    // "Gtk:AtkObject:state-change" hooks the signal of that type.
    guint addListener(GSignalEmissionHook hook, const gchar* eventType) {
        gchar** parts = g_strsplit(eventType, ":", 3);
        guint id = 0;
        if (parts[0] && parts[1] && parts[2]) {
            const GType type = g_type_from_name(parts[1]);
            const guint signal = type ? g_signal_lookup(parts[2], type) : 0;
            if (signal != 0) {
                id = ++lastListener_;
                listeners_[id] = {signal, g_signal_add_emission_hook(signal, 0, hook, nullptr, nullptr)};
            }
        }
        g_strfreev(parts);
        return id;
    }
    void removeListener(guint id) {
        if (auto found = listeners_.find(id); found != listeners_.end()) {
            g_signal_remove_emission_hook(found->second.signal, found->second.hook);
            listeners_.erase(found);
        }
    }

private:
    static constexpr guint AnnouncementGatheringMs = 30;
    static constexpr std::size_t MaxLogBytes = 4096;

    static gboolean announcePending(gpointer self) {
        auto* bridge = static_cast<Bridge*>(self);
        std::vector<std::string> lines;
        {
            const std::lock_guard lock(bridge->mutex_);
            bridge->announcementsDue_ = 0;
            lines.assign(bridge->pendingAnnouncements_.begin(), bridge->pendingAnnouncements_.end());
            bridge->pendingAnnouncements_.clear();
        }
        if (!lines.empty()) bridge->announceOnThread(lines);
        return G_SOURCE_REMOVE;
    }
    static gboolean quitLoop(gpointer self) {
        auto* bridge = static_cast<Bridge*>(self);
        {
            const std::lock_guard lock(bridge->mutex_);
            if (bridge->announcementsDue_ != 0) g_source_remove(bridge->announcementsDue_);
            bridge->announcementsDue_ = 0;
        }
        if (bridge->loop_) g_main_loop_quit(bridge->loop_);
        return G_SOURCE_REMOVE;
    }
    static gboolean applyPending(gpointer self) {
        static_cast<Bridge*>(self)->apply();
        return G_SOURCE_REMOVE;
    }
    void schedule() {
        {
            const std::lock_guard lock(mutex_);
            if (scheduled_) return;
            scheduled_ = true;
        }
        g_main_context_invoke(nullptr, applyPending, this);
    }

    void run();
    void apply();
    void applyTree(const AccessTree& tree);
    void sync(AtkObject* parent, const std::vector<AccessNode>& nodes);
    void updateObject(AtkObject* object, const AccessNode& node);
    void release(AtkObject* object);
    void announceOnThread(const std::vector<std::string>& lines);

    std::string name_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable started_;
    bool ready_ = false;
    bool running_ = false;
    bool scheduled_ = false;
    std::string title_;
    Placement placement_;
    AccessTree pendingTree_;
    bool treePending_ = false;
    std::deque<std::string> pendingAnnouncements_;
    guint announcementsDue_ = 0;  // the gathering timeout's source, while one runs

    // The bridge thread's own: the objects and what they show.
    AtkObject* application_ = nullptr;
    AtkObject* window_ = nullptr;
    AtkObject* log_ = nullptr;  // the announcements
    std::map<AccessId, AtkObject*> objects_;
    std::map<AccessId, AccessId> labelledBy_;  // named node -> its label
    std::map<guint, Listener> listeners_;
    guint lastListener_ = 0;
};

// A label and the node it names point at each other, so a reader speaks the
// label's text when the named node takes the focus.
AtkRelationSet* refRelationSet(AtkObject* object) {
    AtkRelationSet* set = atk_relation_set_new();
    const NodeData& data = dataOf(object);
    if (!theBridge || data.container) return set;
    const auto relate = [&](AccessId other, AtkRelationType type) {
        AtkObject* target = other != 0 ? theBridge->objectOf(other) : nullptr;
        if (target) atk_relation_set_add_relation_by_type(set, type, target);
    };
    relate(data.node.labelFor, ATK_RELATION_LABEL_FOR);
    relate(theBridge->labelOf(data.node.id), ATK_RELATION_LABELLED_BY);
    return set;
}

AtkObject* utilRoot() { return theBridge ? theBridge->application() : nullptr; }
const gchar* toolkitName() { return "rgui"; }
const gchar* toolkitVersion() { return "1"; }
guint addGlobalListener(GSignalEmissionHook hook, const gchar* eventType) {
    return theBridge ? theBridge->addListener(hook, eventType) : 0;
}
void removeGlobalListener(guint id) {
    if (theBridge) theBridge->removeListener(id);
}

void getExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    const NodeData& data = dataOf(component);
    const AtkBridge::Placement at = theBridge ? theBridge->placement() : AtkBridge::Placement{};
    PixelRect rect = data.node.rect;
    if (data.container) rect = {0, 0, ScreenWidth, ScreenHeight};
    const int originX = coords == ATK_XY_SCREEN ? at.x : 0;
    const int originY = coords == ATK_XY_SCREEN ? at.y : 0;
    if (x) *x = originX + rect.x * at.scale;
    if (y) *y = originY + rect.y * at.scale;
    if (width) *width = rect.width * at.scale;
    if (height) *height = rect.height * at.scale;
}

// Calls on the accessibility bus that the AT-SPI bridge would answer
// wrongly are answered here before it sees them:
// - a property set whose value is not a variant, which would crash it;
// - an action while the program's queue is full: the bridge would report it
//   done before doing it (it answers a DoAction first), and it is refused.
// Readers are kept on that bus (no private connection of their own, which
// this filter would not see).
bool asksForAction(std::string_view called, std::string_view method) {
    return (called == "org.a11y.atspi.Action" && method == "DoAction") ||
           (called == "org.a11y.atspi.Component" && method == "GrabFocus") ||
           (called == "org.a11y.atspi.Selection" && method == "SelectChild");
}
DBusHandlerResult answerBeforeTheBridge(DBusConnection* connection, DBusMessage* message, void*) {
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const char* interface = dbus_message_get_interface(message);
    const char* member = dbus_message_get_member(message);
    if (!interface || !member) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const std::string_view called(interface), method(member);
    DBusMessage* reply = nullptr;
    if (called == DBUS_INTERFACE_PROPERTIES) {
        const char* expected = method == "Set" ? "ssv" : method == "Get" ? "ss" : method == "GetAll" ? "s" : nullptr;
        if (expected && !dbus_message_has_signature(message, expected))
            reply = dbus_message_new_error(message, DBUS_ERROR_INVALID_ARGS, "wrong arguments for the property call");
        else if (method == "Set" && detail::accessActionsFull())
            reply = dbus_message_new_error(message, DBUS_ERROR_LIMITS_EXCEEDED, "the program is busy");
    } else if (asksForAction(called, method) && detail::accessActionsFull()) {
        reply = dbus_message_new_method_return(message);
        const dbus_bool_t done = FALSE;
        if (reply) dbus_message_append_args(reply, DBUS_TYPE_BOOLEAN, &done, DBUS_TYPE_INVALID);
        if (!reply) return DBUS_HANDLER_RESULT_NEED_MEMORY;
    } else if (called == "org.a11y.atspi.Application" && method == "GetApplicationBusAddress") {
        reply = dbus_message_new_method_return(message);
        const char* none = "";
        if (reply) dbus_message_append_args(reply, DBUS_TYPE_STRING, &none, DBUS_TYPE_INVALID);
        if (!reply) return DBUS_HANDLER_RESULT_NEED_MEMORY;
    }
    if (!reply) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

// ATK checks a reader's offsets before they reach the text interface and
// complains on stderr about each it refuses; the reader's empty answer is
// complaint enough.
void quietRefusedOffsets(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (message && g_str_has_prefix(message, "atk_text_")) return;
    g_log_default_handler(domain, level, message, nullptr);
}

void Bridge::run() {
    GMainContext* context = g_main_context_default();
    g_main_context_acquire(context);
    // Readers find the application through AtkUtil: its root and the
    // listeners the AT-SPI bridge hangs on the objects' signals.
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = utilRoot;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
    util->add_global_event_listener = addGlobalListener;
    util->remove_global_event_listener = removeGlobalListener;
    // The interfaces' types exist before the bridge asks for them by name.
    for (GType type : {ATK_TYPE_OBJECT, ATK_TYPE_COMPONENT, ATK_TYPE_ACTION, ATK_TYPE_VALUE, ATK_TYPE_TEXT,
                       ATK_TYPE_SELECTION, ATK_TYPE_WINDOW})
        (void)type;

    application_ = newObject(0, ATK_ROLE_APPLICATION);
    dataOf(application_).container = true;
    atk_object_set_name(application_, name_.c_str());
    window_ = newObject(0, ATK_ROLE_FRAME);
    dataOf(window_).container = true;
    dataOf(window_).parent = application_;
    dataOf(application_).children.push_back(window_);
    atk_object_set_parent(window_, application_);
    log_ = newObject(HasText, ATK_ROLE_NOTIFICATION);
    NodeData& log = dataOf(log_);
    log.node.states = access::Enabled | access::Showing;
    log.node.hasText = true;
    log.parent = window_;
    atk_object_set_parent(log_, window_);
    dataOf(window_).children.push_back(log_);

    const guint quiet = g_log_set_handler("Atk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                                          quietRefusedOffsets, nullptr);
    running_ = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
    DBusConnection* bus = running_ ? atspi_get_a11y_bus() : nullptr;
    if (bus && !dbus_connection_add_filter(bus, answerBeforeTheBridge, nullptr, nullptr)) bus = nullptr;
    loop_ = g_main_loop_new(context, FALSE);
    {
        const std::lock_guard lock(mutex_);
        ready_ = true;
    }
    started_.notify_all();
    if (running_) {
        apply();
        g_main_loop_run(loop_);
        if (bus) dbus_connection_remove_filter(bus, answerBeforeTheBridge, nullptr);
        atk_bridge_adaptor_cleanup();
    }
    g_log_remove_handler("Atk", quiet);
    g_main_loop_unref(loop_);
    loop_ = nullptr;
    for (auto& [id, object] : objects_) g_object_unref(object);
    objects_.clear();
    g_object_unref(log_);
    g_object_unref(window_);
    g_object_unref(application_);
    g_main_context_release(context);
}

void Bridge::apply() {
    std::string title;
    AccessTree tree;
    bool treeChanged = false;
    {
        const std::lock_guard lock(mutex_);
        scheduled_ = false;
        title = title_;
        if (treePending_) {
            tree = std::move(pendingTree_);
            treePending_ = false;
            treeChanged = true;
        }
    }
    const char* current = atk_object_get_name(window_);
    if (!current || title != current) atk_object_set_name(window_, title.c_str());
    if (treeChanged) applyTree(tree);
}

void Bridge::applyTree(const AccessTree& tree) {
    // The window's children are the nodes, then the announcement log.
    std::vector<AccessNode> nodes = tree.nodes;
    labelledBy_.clear();
    for (const AccessNode& node : nodes)
        if (node.labelFor != 0) labelledBy_[node.labelFor] = node.id;
    NodeData& window = dataOf(window_);
    window.children.pop_back();  // the log, put back below
    sync(window_, nodes);
    window.children.push_back(log_);
    dataOf(log_).index = static_cast<int>(window.children.size()) - 1;
}

// Makes `parent`'s children the objects of `nodes`, reusing those whose id
// and interfaces stayed, and tells readers what changed.
void Bridge::sync(AtkObject* parent, const std::vector<AccessNode>& nodes) {
    NodeData& data = dataOf(parent);
    std::vector<AtkObject*> old = std::move(data.children);
    data.children.clear();
    std::vector<AtkObject*> added;
    for (const AccessNode& node : nodes) {
        const unsigned interfaces = interfacesFor(node);
        AtkObject* object = nullptr;
        if (auto found = objects_.find(node.id); found != objects_.end() &&
                                                 G_OBJECT_TYPE(found->second) == typeFor(interfaces) &&
                                                 dataOf(found->second).parent == parent) {
            object = found->second;
            old.erase(std::remove(old.begin(), old.end(), object), old.end());
        } else {
            // An object that cannot be reused stays where it is until its
            // parent lets it go (below, or where that parent is synced).
            object = newObject(interfaces, atkRole(node.role));
            dataOf(object).parent = parent;
            atk_object_set_parent(object, parent);
            objects_[node.id] = object;
            added.push_back(object);
        }
        dataOf(object).index = static_cast<int>(data.children.size());
        data.children.push_back(object);
        updateObject(object, node);
        sync(object, node.children);
    }
    for (AtkObject* gone : old) {
        g_signal_emit_by_name(parent, "children-changed::remove", dataOf(gone).index, gone);
        release(gone);
    }
    for (AtkObject* object : added)
        g_signal_emit_by_name(parent, "children-changed::add", dataOf(object).index, object);
}

// Lets an object and those below it go; a node's id forgets only the object
// it still names (a new one may have taken it over).
void Bridge::release(AtkObject* object) {
    NodeData& data = dataOf(object);
    if (auto named = objects_.find(data.node.id); named != objects_.end() && named->second == object)
        objects_.erase(named);
    for (AtkObject* child : data.children) release(child);
    data.children.clear();
    data.parent = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
}

void Bridge::updateObject(AtkObject* object, const AccessNode& node) {
    NodeData& data = dataOf(object);
    const AccessNode before = std::move(data.node);
    data.node = node;
    data.node.children.clear();
    const bool fresh = before.id == 0;
    const char* name = atk_object_get_name(object);
    if (!name || node.name != name) atk_object_set_name(object, node.name.c_str());
    if (fresh) return;
    // A kept object takes a changed role (a menu item that became a check item).
    if (const AtkRole role = atkRole(node.role); role != data.role) {
        data.role = role;
        atk_object_set_role(object, role);
    }
    static const std::pair<std::uint32_t, AtkStateType> States[] = {
        {access::Enabled, ATK_STATE_ENABLED},   {access::Enabled, ATK_STATE_SENSITIVE},
        {access::Showing, ATK_STATE_SHOWING},   {access::Checked, ATK_STATE_CHECKED},
        {access::Pressed, ATK_STATE_PRESSED},   {access::Selected, ATK_STATE_SELECTED},
        {access::Expanded, ATK_STATE_EXPANDED}, {access::Focused, ATK_STATE_FOCUSED}};
    for (const auto& [bit, state] : States)
        if ((before.states ^ node.states) & bit) atk_object_notify_state_change(object, state, (node.states & bit) != 0);
    if (node.hasValue && (before.value != node.value || before.maximum != node.maximum)) {
        g_object_notify(G_OBJECT(object), "accessible-value");
        g_signal_emit_by_name(object, "value-changed", node.value, nullptr);
    }
    if (node.hasText && before.text != node.text) {
        const gint oldLength = characters(before.text);
        const gint newLength = characters(node.text);
        // The copy above already holds the new text; a deletion's text is
        // read from the event itself.
        if (oldLength > 0) g_signal_emit_by_name(object, "text-changed::delete", 0, oldLength);
        if (newLength > 0) g_signal_emit_by_name(object, "text-changed::insert", 0, newLength);
    }
    if (node.hasText && before.cursor != node.cursor) g_signal_emit_by_name(object, "text-caret-moved", node.cursor);
    if (before.rect != node.rect) {
        AtkRectangle rect{node.rect.x, node.rect.y, node.rect.width, node.rect.height};
        g_signal_emit_by_name(object, "bounds-changed", &rect);
    }
}

// Announcements are the log's newest lines, and the lines announced together
// its name; readers hear the inserted text and the notification shown anew.
// The log and each notification hold at most MaxLogBytes: of many lines
// announced together the newest that fit, of one longer line its start.
void Bridge::announceOnThread(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    std::size_t keptBytes = 0;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const std::size_t bytes = line->size() + (kept.empty() ? 0 : 1);
        if (keptBytes + bytes <= MaxLogBytes) {
            kept.push_back(*line);
            keptBytes += bytes;
            continue;
        }
        if (kept.empty()) {
            std::size_t cut = MaxLogBytes;
            while (cut > 0 && (static_cast<unsigned char>((*line)[cut]) & 0xC0u) == 0x80u) --cut;
            kept.push_back(line->substr(0, cut));
        }
        break;
    }
    std::string text, spoken;
    for (auto line = kept.rbegin(); line != kept.rend(); ++line) {
        text += (text.empty() ? "" : "\n") + *line;
        spoken += (spoken.empty() ? "" : " ") + *line;
    }
    NodeData& log = dataOf(log_);
    const gint start = characters(log.node.text);
    const std::string added = (log.node.text.empty() ? "" : "\n") + text;
    if (log.node.text.size() + added.size() > MaxLogBytes) {
        g_signal_emit_by_name(log_, "text-changed::delete", 0, start);
        log.node.text = text;
        g_signal_emit_by_name(log_, "text-changed::insert", 0, characters(text));
    } else {
        log.node.text += added;
        g_signal_emit_by_name(log_, "text-changed::insert", start, characters(added));
    }
    atk_object_set_name(log_, spoken.c_str());
    atk_object_notify_state_change(log_, ATK_STATE_SHOWING, TRUE);
}

}  // namespace

std::unique_ptr<AtkBridge> AtkBridge::start(const std::string& applicationName) {
    if (std::getenv("NO_AT_BRIDGE") && std::string(std::getenv("NO_AT_BRIDGE")) == "1") return nullptr;
    // Without a session bus the AT-SPI bridge would start one of its own.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !std::getenv("AT_SPI_BUS_ADDRESS")) return nullptr;
    if (theBridge) return nullptr;
    auto bridge = std::make_unique<Bridge>(applicationName);
    if (!bridge->begin()) return nullptr;
    return bridge;
}

}  // namespace rgui
