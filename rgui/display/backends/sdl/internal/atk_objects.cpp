/*
 * Turns the description's nodes into ATK objects, registering GObject types at run time instead of
 * writing one class per kind of control. interfacesFor() picks the interface flags for a node,
 * typeFor() finds or registers the matching type, and newObject() makes an instance and hangs a
 * NodeData on it. ATK then calls the functions placed in the class and interface tables, and these
 * answer from that NodeData through dataOf(). Requests that would change something leave the
 * NodeData alone: they go through post() to the program's queue.
 */
#include <rgui/display/backends/sdl/internal/atk_objects.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace rgui::atk {

namespace {

// The instance layout GObject allocates. The parent has to stay the first member, because the same
// pointer is used as an AtkObject and as this struct.
struct RguiAtkObject {
    AtkObject parent;
    // Owned by the object: set in newObject() and deleted in finalizeObject().
    NodeData* data;
};
// Adds no virtual functions of its own; GObject only needs a class struct at least as large as the
// parent's.
struct RguiAtkObjectClass {
    AtkObjectClass parentClass;
};

}  // namespace

// Takes a gpointer so that AtkAction, AtkText and the other interface pointers work too: in
// GObject they are the instance's own address. The object must come from newObject(), since the
// cast is unchecked and the data is dereferenced without a null test.
NodeData& dataOf(gpointer object) { return *reinterpret_cast<RguiAtkObject*>(object)->data; }

namespace {

// --- The base type: AtkObject with children, states and a place -------------

GType baseType();
// The class of AtkObject, kept so that finalizeObject() can chain up. Set once in baseClassInit(),
// which runs before the first instance exists.
gpointer baseParentClass = nullptr;

// Runs when the last reference is dropped. The data goes first, because the parent's finalize must
// come last and ends the object's use.
void finalizeObject(GObject* object) {
    delete reinterpret_cast<RguiAtkObject*>(object)->data;
    G_OBJECT_CLASS(baseParentClass)->finalize(object);
}

gint nChildren(AtkObject* object) { return static_cast<gint>(dataOf(object).children.size()); }

// ATK expects a reference the caller will drop, hence g_object_ref. An index outside the children
// gives nullptr.
AtkObject* refChild(AtkObject* object, gint index) {
    const NodeData& data = dataOf(object);
    if (index < 0 || static_cast<std::size_t>(index) >= data.children.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(data.children[static_cast<std::size_t>(index)]));
}

// Read from the stored index rather than searched for, so it must be kept equal to the object's
// position in its parent's children.
gint indexInParent(AtkObject* object) { return dataOf(object).index; }

// Unlike refChild(), this lends the pointer: ATK's get_parent takes no reference.
AtkObject* parentOf(AtkObject* object) { return dataOf(object).parent; }

// Builds a new set on each call and hands it to the caller, who unreferences it.
AtkStateSet* refStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const NodeData& data = dataOf(object);
    // Containers get fixed states and their node's state bits are not looked at. Of these, only a
    // frame also counts as active.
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
    // One bit of the description can stand for two ATK states: Enabled also gives SENSITIVE,
    // Showing also gives VISIBLE, and Editable also gives SINGLE_LINE.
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
    // Orientation is only told as horizontal for nodes with a value, so a push button has neither
    // orientation while a slider without the Vertical bit is horizontal.
    add(data.node.hasValue && !(s & access::Vertical), ATK_STATE_HORIZONTAL);
    add(s & access::Expanded, ATK_STATE_EXPANDED);
    add(data.node.role == AccessRole::Menu || data.node.role == AccessRole::ComboBox, ATK_STATE_EXPANDABLE);
    add(data.node.role == AccessRole::AlertDialog, ATK_STATE_MODAL);
    return set;
}

// Runs once, for the base type. The types made by typeFor() start from a copy of this class, so
// they inherit these entries and need no class init of their own.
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

// Registers the type on the first call and returns the stored id afterwards; GObject refuses a
// second registration under the same name.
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
gboolean grabFocus(AtkComponent* component) { return post(ATK_OBJECT(component), AccessActionKind::Focus); }
void componentInit(gpointer iface, gpointer) {
    auto* c = static_cast<AtkComponentIface*>(iface);
    c->get_extents = getExtents;
    c->grab_focus = grabFocus;
}

// Action: one action, the click.
gint nActions(AtkAction*) { return 1; }
// The only index is 0. A disabled control is refused here, before anything reaches the queue;
// otherwise the result tells whether the queue took the press, not whether it has been carried
// out.
gboolean doAction(AtkAction* action, gint index) {
    if (index != 0) return FALSE;
    if (!(dataOf(action).node.states & access::Enabled)) return FALSE;
    return post(ATK_OBJECT(action), AccessActionKind::Press);
}
// Only the spoken name varies, as doAction() posts Press for all of them. Checkable is tested
// first, so a checkable list item reads "toggle" and not "select".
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
// Accepts any number type GLib can turn into a double, so an integer 5 is posted as 5.0. The check
// comes first because g_value_transform() needs a convertible pair. The stored value is untouched,
// and a read straight afterwards can still give the old one.
gboolean setCurrentValue(AtkValue* value, const GValue* in) {
    if (!G_VALUE_HOLDS(in, G_TYPE_DOUBLE) && !g_value_type_transformable(G_VALUE_TYPE(in), G_TYPE_DOUBLE))
        return FALSE;
    GValue number = G_VALUE_INIT;
    g_value_init(&number, G_TYPE_DOUBLE);
    g_value_transform(in, &number);
    return post(ATK_OBJECT(value), AccessActionKind::SetValue, g_value_get_double(&number));
}
// Either pointer may be null. A null text means the value has no wording of its own beyond the
// number.
void valueAndText(AtkValue* value, gdouble* number, gchar** text) {
    if (number) *number = dataOf(value).node.value;
    if (text) *text = nullptr;
}
// The range is newly allocated and belongs to the caller; the nullptr is its optional description.
AtkRange* range(AtkValue* value) {
    const AccessNode& node = dataOf(value).node;
    return atk_range_new(node.minimum, node.maximum, nullptr);
}
gdouble increment(AtkValue*) { return 1; }
// This entry returns nothing, so a refusal by the queue cannot be passed on as setCurrentValue()
// does.
void setValue(AtkValue* value, gdouble number) { post(ATK_OBJECT(value), AccessActionKind::SetValue, number); }
// Fills both generations of ATK's value interface, the GValue calls and the plain double ones, so
// either kind of caller gets the same numbers.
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

}  // namespace

// Text: a field's text and cursor, an announcement log's lines. Offsets
// count characters.
gint characters(const std::string& utf8) {
    return static_cast<gint>(g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())));
}

namespace {

const std::string& textOf(gpointer object) {
    const NodeData& data = dataOf(object);
    return data.node.text;
}
// A negative end, or one past the text, means the end of the text. End is settled before start is
// clamped to it, so the range never runs backwards. For "héllo" with start 1 and end 3 the offsets
// become byte positions 1 and 4, and "él" is copied. The caller frees the result.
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
// The bounds check must come first, since walking to an offset past the end would leave the
// string. 0 stands for no character.
gunichar characterAt(AtkText* text, gint offset) {
    if (offset < 0 || offset >= characterCount(text)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(textOf(text).c_str(), offset));
}
// FALSE tells the reader that the caret was not moved.
gboolean setCaret(AtkText*, gint) { return FALSE; }

// Where characters are: the node's rectangle, the finest place the
// description knows, for any character or range in the text (a range's end
// beyond it counts as its end); an empty rectangle for none. Answered at
// once whatever the range: ATK's fallback would ask character by character.
void characterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    if (offset < 0 || offset >= characterCount(text)) {
        // Callers may pass null for the numbers they do not want.
        for (gint* out : {x, y, width, height})
            if (out) *out = 0;
        return;
    }
    getExtents(ATK_COMPONENT(text), x, y, width, height, coords);
}
void rangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords, AtkTextRectangle* rect) {
    if (!rect) return;
    // The end is cut before the empty test, so in a text of 5 characters the range 5 to 9 becomes
    // 5 to 5 and gives the empty rectangle.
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
// Writes the piece's bounds in characters to startOut and endOut, either of which may be null, and
// returns a copy the caller frees. An offset outside 0 to length leaves both bounds at -1 with an
// empty string.
gchar* stringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* startOut, gint* endOut) {
    const std::string& all = textOf(text);
    std::vector<gunichar> chars;
    // Decoded once into an array, so the scans below can step both ways by index instead of
    // walking the UTF-8 again for each character.
    for (const gchar* p = all.c_str(); *p; p = g_utf8_next_char(p)) chars.push_back(g_utf8_get_char(p));
    const gint length = static_cast<gint>(chars.size());
    gint start = -1, end = -1;
    const auto at = [&](gint i) { return chars[static_cast<std::size_t>(i)]; };
    // An offset equal to the length is allowed: it is the caret standing after the last character.
    // The cases below must therefore test against length before calling at(offset).
    if (offset >= 0 && offset <= length) {
        switch (granularity) {
            case ATK_TEXT_GRANULARITY_CHAR:
                start = offset;
                // At the end of the text this equals start, giving an empty piece.
                end = std::min(offset + 1, length);
                break;
            case ATK_TEXT_GRANULARITY_WORD: {
                gint i = offset;
                // In "one two" offset 3 is the space: i steps back to 2, and the word found is
                // "one", 0 to 3. Offset 7, the end, gives "two" the same way.
                if (i == length || !isWordCharacter(at(i))) {  // between words: the one before
                    while (i > 0 && !isWordCharacter(at(i - 1))) --i;
                    if (i > 0) --i;
                }
                if (i < length && isWordCharacter(at(i))) {
                    start = end = i;
                    while (start > 0 && isWordCharacter(at(start - 1))) --start;
                    while (end < length && isWordCharacter(at(end))) ++end;
                } else {
                    // No word lies before the offset, as with leading spaces: the piece is empty
                    // but stays at the offset.
                    start = end = offset;
                }
                break;
            }
            case ATK_TEXT_GRANULARITY_SENTENCE: {
                // From after the previous sentence's end (and the spaces
                // following it) to this one's end mark or line end.
                start = offset;
                // Going back, a mark only ends a sentence when a space or the end of the text
                // follows. In "Hi. Bye." offset 5 goes back to 3, just after the mark; the space
                // is skipped to 4, and the end runs to 8, giving "Bye.".
                while (start > 0 && at(start - 1) != '\n' &&
                       !(endsSentence(at(start - 1)) && (start == length || g_unichar_isspace(at(start)))))
                    --start;
                while (start < offset && g_unichar_isspace(at(start))) ++start;
                // A run of marks such as "?!" is taken whole into the piece.
                end = offset;
                while (end < length && at(end) != '\n' && !endsSentence(at(end))) ++end;
                while (end < length && endsSentence(at(end))) ++end;
                break;
            }
            // Lines and paragraphs are the same here, since only '\n' divides the text. The
            // newline itself is left out: in "a\nb" offset 1 gives "a", 0 to 1.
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
    // Counted on from the start pointer, which spares walking the text before it a second time.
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
    // The comparison turns the masked bit into 0 or 1, so each selected row adds exactly one.
    for (AtkObject* child : dataOf(selection).children) count += (dataOf(child).node.states & access::Selected) != 0;
    return count;
}
// The nth selected child, not the nth child. The count only goes down on selected rows, because &&
// skips nth-- for the others: with rows 2 and 5 selected, nth 1 passes row 2 and returns row 5.
// The caller owns the reference; an nth out of range gives nullptr.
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

}  // namespace

// One type per set of interfaces, so a reader finds on each object only what
// it has.
GType typeFor(unsigned interfaces) {
    // Registered types last as long as the process and their names must be unique, so each
    // combination of flags is registered once and then found here. The map has no lock, so calls
    // have to come from one thread.
    static std::map<unsigned, GType> types;
    if (auto found = types.find(interfaces); found != types.end()) return found->second;
    const GTypeInfo info{sizeof(RguiAtkObjectClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                         sizeof(RguiAtkObject),      0,       nullptr, nullptr};
    const std::string name = "RguiAccessible" + std::to_string(interfaces);
    // Derives from baseType(), which brings the children, states and finalizer; only the
    // interfaces differ between these types.
    const GType type = g_type_register_static(baseType(), name.c_str(), &info, GTypeFlags(0));
    const GInterfaceInfo component{componentInit, nullptr, nullptr};
    // Component is added whatever the flags. Interfaces are added before the type is returned, so
    // they are in place before its class is first created.
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    // Holds the get_type functions rather than type ids, because GType ids are only known at run
    // time.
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

// There is no default label, so a compiler can warn when a new AccessRole is left out; a value
// outside the list ends as ATK_ROLE_UNKNOWN.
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
        case AccessRole::AlertDialog: return ATK_ROLE_ALERT;
        case AccessRole::ComboBox: return ATK_ROLE_COMBO_BOX;
        case AccessRole::SpinButton: return ATK_ROLE_SPIN_BUTTON;
    }
    return ATK_ROLE_UNKNOWN;
}

// The role decides Action and Selection, the node's own flags decide Value and Text, and they
// combine freely. A TextField with text gets Action and Text; a Slider with a value gets Value
// alone.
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
        case AccessRole::ComboBox:
        case AccessRole::TextField: interfaces |= HasAction; break;
        default: break;
    }
    if (node.hasValue) interfaces |= HasValue;
    if (node.hasText) interfaces |= HasText;
    if (node.role == AccessRole::List) interfaces |= HasSelection;
    return interfaces;
}

// Returns an object with one reference, owned by the caller. Its node, parent, index and children
// still hold what NodeData starts with, and are for the caller to fill in.
AtkObject* newObject(unsigned interfaces, AtkRole role) {
    auto* object = static_cast<RguiAtkObject*>(g_object_new(typeFor(interfaces), nullptr));
    // Attached before the ATK calls below, because any of the class functions would dereference it
    // through dataOf().
    object->data = new NodeData();
    // The role is kept twice: this copy serves refStateSet(), while the one set on the AtkObject
    // is what ATK reports to readers.
    object->data->role = role;
    atk_object_initialize(ATK_OBJECT(object), nullptr);
    atk_object_set_role(ATK_OBJECT(object), role);
    return ATK_OBJECT(object);
}

}  // namespace rgui::atk
