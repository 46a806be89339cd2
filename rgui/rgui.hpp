#pragma once

// The whole rgui toolkit in one include: the display and input service with
// its backends and PNG files, the toolkit core and its look, and every widget
// kind.

#include <rgui/display/accessibility.hpp>
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/backends/recording.hpp>
#include <rgui/display/backends/sdl/sdl_backend.hpp>
#include <rgui/display/colour.hpp>
#include <rgui/display/appearance.hpp>
#include <rgui/display/display.hpp>
#include <rgui/display/font.hpp>
#include <rgui/display/image.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/rounding.hpp>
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
#include <rgui/gui/widgets/drop_down.hpp>
#include <rgui/gui/widgets/spin_box.hpp>
