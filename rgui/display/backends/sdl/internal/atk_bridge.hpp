#pragma once

// The desktop's screen readers: the description of the screen
// (accessibility.hpp) exposed through ATK and the AT-SPI bridge, so that
// Orca and any AT-SPI client read the application, its window and every
// control. The bridge runs a GLib main loop on a thread of its own and
// answers readers from its own copy of the description; the program's
// thread only hands it new descriptions and announcements, and readers'
// actions go back through postAccessAction(). Not installed; the SDL
// backend uses it where the ATK packages were found at build time.

#include <memory>
#include <string>

#include <rgui/display/accessibility.hpp>

namespace rgui {

class [[gnu::visibility("hidden")]] AtkBridge {
public:
    // Where the picture's pixels lie on the desktop: its top-left corner in
    // screen pixels and the factor it is enlarged by.
    struct Placement {
        int x = 0;
        int y = 0;
        int scale = 1;
    };

    // Starts the bridge for an application of this name, or returns nullptr
    // when there is no session bus to find readers on (or NO_AT_BRIDGE is
    // set).
    static std::unique_ptr<AtkBridge> start(const std::string& applicationName);
    virtual ~AtkBridge() = default;

    // From the program's thread; each returns at once.
    virtual void setTitle(const std::string& utf8Title) = 0;
    virtual void setPlacement(const Placement& placement) = 0;
    virtual void update(const AccessTree& tree) = 0;
    virtual void announce(const std::string& utf8Text) = 0;
};

}  // namespace rgui
