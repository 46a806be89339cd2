// Lists in UTF-8: the list box and the list view keep every character of a
// Utf8StringList, draw each in its cells, scroll sideways by cells and give
// readers the entries exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/display/font.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::centreX;
using testing::centreY;
using testing::HeadlessTest;
using testing::Player;

constexpr int Columns = 7;
constexpr int RightArrowSlot = 6;

std::u8string u8(const std::string& text) { return std::u8string(text.begin(), text.end()); }

// Each script, wide and half-width, broken UTF-8 and a glyph-less
// character: the entry as given, what a reader hears, and what its row
// shows in 7 cells from the first and from the second cell on (a wide
// character cut by an edge is left out, its cells blank).
struct Entry {
    std::string given;
    std::string heard;
    std::string fromFirst;
    std::string fromSecond;
};
const Entry Entries[] = {
    {"Łukasz Zoë", "Łukasz Zoë", "Łukasz ", "ukasz Z"},
    {"Ελλάδα λψ", "Ελλάδα λψ", "Ελλάδα ", "λλάδα λ"},
    {"Кирилл ж", "Кирилл ж", "Кирилл ", "ирилл ж"},
    {"中文日本", "中文日本", "中文日 ", " 文日本"},
    {"a中b", "a中b", "a中b   ", "中b    "},
    {"€ \xFF\xE4\xB8!", "€ \uFFFD\uFFFD\uFFFD!", "€ \uFFFD\uFFFD\uFFFD! ", " \uFFFD\uFFFD\uFFFD!  "},
};

Utf8StringList entriesList() {
    Utf8StringList list{u8"nie zu sehen"};
    for (const Entry& entry : Entries) list.push_back(u8(entry.given));
    return list;
}

class Utf8Lists : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    // Row n as the screen shows it.
    std::string shownRow(const Widget& list, int row, Colour ink = SchemeText) const {
        return testing::textAtUtf8(list.x + 3, list.y + 3 + row * FontHeight, Columns, ink);
    }

    Utf8StringList entries = entriesList();
    OwnedRoot root;
    Player player{display(), testing::compositePace()};
};

TEST_F(Utf8Lists, TheListBoxDrawsSelectsAndNamesEveryEntryExactly) {
    Widget* box = listBoxCreate(*root, 20, 20, Columns, 6, &entries);
    ASSERT_NE(box, nullptr);
    widgetShow(*box);
    const AccessTree tree = guiDescribe(*root);
    ASSERT_EQ(tree.nodes.size(), 1u);
    ASSERT_EQ(tree.nodes[0].children.size(), std::size(Entries));
    for (int n = 1; n <= static_cast<int>(std::size(Entries)); ++n) {
        const Entry& entry = Entries[n - 1];
        EXPECT_EQ(shownRow(*box, n - 1), entry.fromFirst) << entry.heard;
        EXPECT_EQ(tree.nodes[0].children[static_cast<std::size_t>(n - 1)].name, entry.heard);
    }
    for (int n = 1; n <= static_cast<int>(std::size(Entries)); ++n) {
        const Entry& entry = Entries[n - 1];
        SCOPED_TRACE(entry.heard);
        listBoxSelect(*box, n);
        EXPECT_EQ(listBoxSelectedTextUtf8(*box), entry.heard);
        EXPECT_EQ(listBoxSelectedText(*box), utf8ToCodePage437(entry.given));
    }
}

TEST_F(Utf8Lists, TheListViewScrollsByCellsAndNeverDrawsHalfAWideCharacter) {
    Widget* view = listViewCreate(*root, 20, 20, Columns, 6, &entries);
    ASSERT_NE(view, nullptr);
    widgetShow(*view);
    // "Łukasz Zoë" is the longest entry: ten cells, as "中文日本" is 8.
    EXPECT_EQ(longestEntry(&entries), 10);
    for (int row = 0; row < 6; ++row) EXPECT_EQ(shownRow(*view, row), Entries[row].fromFirst) << Entries[row].heard;

    const Widget& rightArrow = *view->group->children[RightArrowSlot];
    player.click(centreX(rightArrow), centreY(rightArrow));
    player.run(*root);
    EXPECT_EQ(listViewFirstColumn(*view), 2);
    for (int row = 0; row < 6; ++row) EXPECT_EQ(shownRow(*view, row), Entries[row].fromSecond) << Entries[row].heard;

    // The last cells: ten cells of "Łukasz Zoë" reach cell 4 at most.
    for (int step = 0; step < 5; ++step) player.click(centreX(rightArrow), centreY(rightArrow));
    player.run(*root);
    EXPECT_EQ(listViewFirstColumn(*view), 4);
    EXPECT_EQ(shownRow(*view, 0), "asz Zoë");
    EXPECT_EQ(shownRow(*view, 3), " 日本  ");
}

TEST_F(Utf8Lists, AGlyphlessCharacterIsABoxInItsCellAndKeptForReaders) {
    Utf8StringList list = stringListUtf8({u8"x\u0378y"});
    Widget* box = listBoxCreate(*root, 20, 20, Columns, 2, &list);
    ASSERT_NE(box, nullptr);
    widgetShow(*box);
    const int top = box->y + 3;
    EXPECT_EQ(testing::textAtUtf8(box->x + 3, top, 1, SchemeText), "x");
    EXPECT_EQ(testing::textAtUtf8(box->x + 3 + 2 * GlyphWidth, top, 1, SchemeText), "y");
    const GlyphRows& boxRows = missingGlyphBox();
    for (int row = 0; row < GlyphHeight; ++row)
        for (int column = 0; column < GlyphWidth; ++column)
            EXPECT_EQ(readPixel(box->x + 3 + GlyphWidth + column, top + row) == SchemeText,
                      ((boxRows[static_cast<std::size_t>(row)] >> (7 - column)) & 1) != 0)
                << row << ", " << column;
    EXPECT_EQ(guiDescribe(*root).nodes[0].children[0].name, "x\u0378y");
}

TEST_F(Utf8Lists, TheUtf8FormsFollowChangesAndNullptrStaysAListWithoutEntries) {
    Widget* view = listViewCreate(*root, 20, 20, Columns, 3, nullptr);
    Widget* box = listBoxCreate(*root, 20, 120, Columns, 3, nullptr);
    ASSERT_TRUE(view && box);
    widgetShow(*view);
    widgetShow(*box);
    Utf8StringList list = stringListUtf8({u8"中文"});
    listViewSetList(*view, &list, 1);
    listBoxSetList(*box, &list);
    list.push_back(u8"한국어 글");
    listViewEntryInserted(*view, &list, 2);
    listBoxEntryInserted(*box, &list, 2);
    EXPECT_EQ(longestEntry(&list), 9);
    EXPECT_EQ(shownRow(*view, 1), "한국어 ");
    EXPECT_EQ(shownRow(*box, 1), "한국어 ");
    listViewSetList(*view, nullptr, 1);
    listBoxSetList(*box, nullptr);
    EXPECT_EQ(shownRow(*view, 1), "       ");
    EXPECT_EQ(shownRow(*box, 1), "       ");
    EXPECT_EQ(longestEntry(nullptr), 0);
}

}  // namespace
}  // namespace rgui
