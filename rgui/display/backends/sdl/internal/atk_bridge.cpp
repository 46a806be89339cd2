#include <rgui/display/backends/sdl/internal/atk_bridge.hpp>
#include <rgui/display/backends/sdl/internal/atk_objects.hpp>

#include <rgui/display/text_encoding.hpp>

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

using namespace atk;

// --- The bridge -----------------------------------------------------------------

class Bridge;
Bridge* theBridge = nullptr;  // one display service, so one bridge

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
    // On the bridge thread: the label that describes a node, or 0.
    AccessId describerOf(AccessId id) const {
        const auto found = describedBy_.find(id);
        return found == describedBy_.end() ? 0 : found->second;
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
    std::map<AccessId, AccessId> describedBy_;  // described node -> its label
    AccessId focused_ = 0;  // the node readers were told has the focus
    std::map<guint, Listener> listeners_;
    guint lastListener_ = 0;
};

}  // namespace

// --- What the objects read from the bridge (atk_objects.hpp) -------------------

namespace atk {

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
    relate(data.node.descriptionFor, ATK_RELATION_DESCRIPTION_FOR);
    relate(theBridge->describerOf(data.node.id), ATK_RELATION_DESCRIBED_BY);
    return set;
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

}  // namespace atk

namespace {

AtkObject* utilRoot() { return theBridge ? theBridge->application() : nullptr; }
const gchar* toolkitName() { return "rgui"; }
const gchar* toolkitVersion() { return "1"; }
guint addGlobalListener(GSignalEmissionHook hook, const gchar* eventType) {
    return theBridge ? theBridge->addListener(hook, eventType) : 0;
}
void removeGlobalListener(guint id) {
    if (theBridge) theBridge->removeListener(id);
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
    describedBy_.clear();
    const auto findLabels = [this](const std::vector<AccessNode>& level, const auto& self) -> void {
        for (const AccessNode& node : level) {
            if (node.labelFor != 0) labelledBy_[node.labelFor] = node.id;
            if (node.descriptionFor != 0) describedBy_[node.descriptionFor] = node.id;
            self(node.children, self);
        }
    };
    findLabels(nodes, findLabels);
    NodeData& window = dataOf(window_);
    window.children.pop_back();  // the log, put back below
    sync(window_, nodes);
    window.children.push_back(log_);
    dataOf(log_).index = static_cast<int>(window.children.size()) - 1;
    // A described node's description is its label's text.
    for (const auto& [described, label] : describedBy_) {
        AtkObject* object = objectOf(described);
        AtkObject* text = objectOf(label);
        if (!object || !text) continue;
        const char* name = atk_object_get_name(text);
        const char* before = atk_object_get_description(object);
        if (name && (!before || std::string_view(before) != name)) atk_object_set_description(object, name);
    }
    // Readers follow the focus by its state: the node that lost it is told
    // first, then the one that has it now, also one that has just appeared.
    if (tree.focus != focused_) {
        if (AtkObject* lost = objectOf(focused_)) atk_object_notify_state_change(lost, ATK_STATE_FOCUSED, FALSE);
        if (AtkObject* gained = objectOf(tree.focus)) atk_object_notify_state_change(gained, ATK_STATE_FOCUSED, TRUE);
        focused_ = tree.focus;
    }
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
    // One made anew for the focused node is told it has the focus.
    if (data.node.id == focused_) focused_ = 0;
    if (auto named = objects_.find(data.node.id); named != objects_.end() && named->second == object)
        objects_.erase(named);
    for (AtkObject* child : data.children) release(child);
    data.children.clear();
    data.parent = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
}

// The one run of characters in which two texts differ: where it begins and
// how many characters it has in each.
struct TextChange {
    gint at = 0;
    gint removed = 0;
    gint inserted = 0;
};
TextChange changeBetween(const std::string& before, const std::string& after) {
    const auto continuation = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    while (head > 0 && ((head < before.size() && continuation(before[head])) ||
                        (head < after.size() && continuation(after[head]))))
        --head;
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    while (tail > 0 && continuation(before[before.size() - tail])) --tail;
    const auto count = [](const std::string& text, std::size_t from, std::size_t to) {
        return static_cast<gint>(g_utf8_strlen(text.data() + from, static_cast<gssize>(to - from)));
    };
    return {count(before, 0, head), count(before, head, before.size() - tail), count(after, head, after.size() - tail)};
}

// Where characters were only inserted or only removed, a run of repeated
// characters leaves the place open ("aa" to "a" may have lost either): the
// caret after the edit tells it, behind an insertion, where a deletion was.
TextChange changeAtCaret(const std::string& before, const std::string& after, gint caret) {
    TextChange change = changeBetween(before, after);
    if ((change.removed == 0) == (change.inserted == 0)) return change;
    const gint length = std::max(change.removed, change.inserted);
    const gint wanted = change.removed > 0 ? caret : caret - change.inserted;
    if (wanted < 0 || wanted >= change.at) return change;
    const std::string& longer = change.removed > 0 ? before : after;
    const std::string& shorter = change.removed > 0 ? after : before;
    const gchar* from = g_utf8_offset_to_pointer(longer.c_str(), wanted);
    const gchar* to = g_utf8_offset_to_pointer(from, length);
    const std::size_t start = static_cast<std::size_t>(from - longer.c_str());
    const std::size_t end = static_cast<std::size_t>(to - longer.c_str());
    if (end <= longer.size() && longer.compare(0, start, shorter, 0, start) == 0 &&
        longer.compare(end, std::string::npos, shorter, start, std::string::npos) == 0)
        change.at = wanted;
    return change;
}

// What the text interface answers from must be UTF-8, or GLib's walks over
// it may run past its end; and the caret lies within it.
void keepReadable(AccessNode& node) {
    for (std::string* text : {&node.name, &node.text})
        if (!g_utf8_validate(text->data(), static_cast<gssize>(text->size()), nullptr)) *text = validUtf8(*text);
    const gint length = characters(node.text);
    node.cursor = std::clamp(node.cursor, 0, length);
    node.selectionStart = std::clamp(node.selectionStart, 0, length);
    node.selectionEnd = std::clamp(node.selectionEnd, 0, length);
}

void Bridge::updateObject(AtkObject* object, const AccessNode& given) {
    NodeData& data = dataOf(object);
    const AccessNode before = std::move(data.node);
    data.node = given;
    data.node.children.clear();
    keepReadable(data.node);
    const AccessNode& node = data.node;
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
        {access::Expanded, ATK_STATE_EXPANDED}};
    for (const auto& [bit, state] : States)
        if ((before.states ^ node.states) & bit) atk_object_notify_state_change(object, state, (node.states & bit) != 0);
    if (node.hasValue && (before.value != node.value || before.maximum != node.maximum)) {
        g_object_notify(G_OBJECT(object), "accessible-value");
        g_signal_emit_by_name(object, "value-changed", node.value, nullptr);
    }
    if (node.hasText && before.text != node.text) {
        // Only the characters that changed, as a typed key or a deletion
        // changes them; the AT-SPI bridge reads the event's text from the
        // object, so the deleted characters are read before they go.
        const TextChange change = changeAtCaret(before.text, node.text, node.cursor);
        if (change.removed > 0) {
            std::string after = std::move(data.node.text);
            data.node.text = before.text;
            g_signal_emit_by_name(object, "text-changed::delete", change.at, change.removed);
            data.node.text = std::move(after);
        }
        if (change.inserted > 0) g_signal_emit_by_name(object, "text-changed::insert", change.at, change.inserted);
    }
    if (node.hasText && before.cursor != node.cursor) g_signal_emit_by_name(object, "text-caret-moved", node.cursor);
    const bool selectedBefore = before.selectionStart != before.selectionEnd;
    const bool selectedNow = node.selectionStart != node.selectionEnd;
    if (node.hasText && (selectedBefore || selectedNow) &&
        (before.selectionStart != node.selectionStart || before.selectionEnd != node.selectionEnd))
        g_signal_emit_by_name(object, "text-selection-changed");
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
