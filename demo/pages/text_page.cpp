// The gallery's fifth page: a text area for notes of many lines, with what
// the change reports tell written below it, a read-only area whose text can
// still be selected and copied, and a disabled one.

#include "demo/pages/pages.hpp"

#include <string>

#include <rgui/gui/widgets/text_area.hpp>

namespace gallery {

namespace {

// Counted from what the text area reports, never by comparing its text.
void showChanges(const Gallery& gallery) {
    const rgui::Widget* notes = gallery.textPage.notes;
    showText(8, 184, 60,
             "\x8E" "nderungen: " + std::to_string(gallery.values.notesChanges) +
                 ", Zeilen: " + std::to_string(notes ? rgui::textAreaRowCount(*notes) : 0));
}

}  // namespace

void buildTextPage(Gallery& gallery, rgui::GuiRoot& root) {
    TextPage& page = gallery.textPage;
    rgui::drawText(8, 24, "Notizen (Enter beginnt eine neue Zeile, Tab geht weiter):");
    page.notes = rgui::textAreaCreate(root, {.x = 8, .y = 44, .columns = 58, .rows = 8, .maxLength = NotesMaxLength},
                                      rgui::asUtf8(gallery.values.notesText));
    name(page.notes, u8"Notizen");
    show(page.notes);
    showChanges(gallery);

    rgui::drawText(8, 206, "Nur lesen:");
    page.readOnly = rgui::textAreaCreate(root, {.x = 8, .y = 224, .columns = 28, .rows = 5, .readOnly = 1},
                                         std::u8string_view(ReadOnlyNotes));
    name(page.readOnly, u8"Nur lesen");
    show(page.readOnly);
    rgui::drawText(264, 206, "Gesperrt:");
    page.disabled = rgui::textAreaCreate(root, {.x = 264, .y = 224, .columns = 28, .rows = 5},
                                         std::u8string_view(DisabledNotes));
    name(page.disabled, u8"Gesperrt");
    showAsDisabled(gallery, page.disabled);
}

void handleTextPage(Gallery& gallery, const rgui::Widget*) {
    TextPage& page = gallery.textPage;
    if (gallery.root && is(gallery.root->changedWidget, page.notes)) {
        ++gallery.values.notesChanges;
        showChanges(gallery);
    }
}

}  // namespace gallery
