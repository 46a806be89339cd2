#pragma once

// The core's part in changing schemes: the roots it knows of, and the check
// each top-level frame update makes. Not installed.

#include <rgui/display/appearance.hpp>

namespace rgui {

struct GuiRoot;

namespace detail {

// A root begins or ends its life.
void rootCreated(GuiRoot& root);
void rootDestroyed(GuiRoot& root);

// guiApplyScheme() applies a scheme: the wish it is for, as read now and
// remembered, so that the updates after it change the scheme only when the
// wish changes.
Appearance schemeApplied();
// Whether the program fixed a whole scheme (guiFixScheme()), every named
// colour included.
bool wholeSchemeFixed();

// Run by every top-level frame update: when the system's wish has changed
// (and the program follows it), changes the scheme; when the scheme changed
// or glyphs arrived (fontGlyphArrivals()) since the root was last drawn,
// draws the root anew. True when it drew.
bool followScheme(GuiRoot& root);

}  // namespace detail
}  // namespace rgui
