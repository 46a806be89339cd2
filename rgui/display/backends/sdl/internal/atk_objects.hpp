#pragma once

// The ATK objects that stand for the description's nodes, the window and
// the application: one GObject type per set of interfaces (component,
// action, value, text, selection), each object holding what its node says.
// Used only by the screen-reader bridge (atk_bridge.cpp), on its thread; not
// installed, and hidden from the shared library's interface.

#include <atk/atk.h>

#include <string>
#include <vector>

#include <rgui/display/accessibility.hpp>

namespace rgui::atk {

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

// The data of one of these objects.
[[gnu::visibility("hidden")]] NodeData& dataOf(gpointer object);

// The type of objects with these interfaces (Interfaces), registered the
// first time it is asked for.
[[gnu::visibility("hidden")]] GType typeFor(unsigned interfaces);
// The ATK role of a reader role.
[[gnu::visibility("hidden")]] AtkRole atkRole(AccessRole role);
// The interfaces readers find on a node's object.
[[gnu::visibility("hidden")]] unsigned interfacesFor(const AccessNode& node);
// A new object of these interfaces and this role, with empty NodeData; the
// caller holds its one reference.
[[gnu::visibility("hidden")]] AtkObject* newObject(unsigned interfaces, AtkRole role);
// The length of a text in characters, as the text interface counts.
[[gnu::visibility("hidden")]] gint characters(const std::string& utf8);

// Defined with the bridge (atk_bridge.cpp), whose state they read: the
// relations between labels and the nodes they name or describe, and the
// rectangle on the desktop, where the bridge places the picture.
[[gnu::visibility("hidden")]] AtkRelationSet* refRelationSet(AtkObject* object);
[[gnu::visibility("hidden")]] void getExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                                              AtkCoordType coords);

}  // namespace rgui::atk
