// The list box and the list view keep their place when the caller's entries
// change, and the list box scrolls to an entry without choosing it.

#include <gtest/gtest.h>

#include <string>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/list_body.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;

// Element 0 is a filler, so index i holds entry i and a list of 20 entries has 21 elements.
StringList numbered(int count) {
    StringList list{""};
    for (int i = 1; i <= count; ++i) list.push_back("Eintrag " + std::to_string(i));
    return list;
}

// Supplies a default scheme and a fresh root. Lists are locals of the tests, since the widgets are
// told about every change through a call that passes the list again.
class ListsKeepTheirPlace : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }
    OwnedRoot root;
};

TEST_F(ListsKeepTheirPlace, ListBoxAfterEntriesAddedAndRemoved) {
    // A box of 4 rows over 20 entries, entry 12 selected, entry 10 at the top.
    enum Change { Appended, InsertedAbove, InsertedBelow, RemovedAbove, RemovedSelected, Cut, Emptied };
    const struct {
        const char* what;
        Change change;
        int selection, firstRow;
    } cases[] = {
        {"one appended", Appended, 12, 10},
        {"one inserted above the rows shown", InsertedAbove, 13, 11},
        {"one inserted below the selection", InsertedBelow, 12, 10},
        {"one removed above the rows shown", RemovedAbove, 11, 9},
        {"the selected one removed", RemovedSelected, 0, 10},
        {"cut to 11 entries: the selection is gone, the rows come back", Cut, 0, 8},
        {"emptied", Emptied, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StringList list = numbered(20);
        Widget* box = listBoxCreate(*root, 10, 10, 12, 4, &list);
        ASSERT_TRUE(box);
        widgetShow(*box);
        // Selecting also scrolls and would leave entry 12 at the top, so the scroll to 10 has to
        // come second. Rows 10 ... 13 are then shown, with the selection among them.
        listBoxSelect(*box, 12);
        listBoxScrollTo(*box, 10);  // above the rows shown: it becomes the top row
        ASSERT_EQ(listBoxFirstRow(*box), 10);
        ASSERT_EQ(listBoxGetSelection(*box), 12);
        switch (c.change) {
            case Appended:
                list.push_back("Neu");
                // The list is changed first and the box told afterwards. The number is the index
                // the new entry now has, here 21, after the old last entry 20.
                listBoxEntryInserted(*box, &list, 21);
                break;
            case InsertedAbove:
                list.insert(list.begin() + 3, "Neu");
                // Both the selection and the top row lie behind index 3, so both move up by one
                // and the same entries stay in view.
                listBoxEntryInserted(*box, &list, 3);
                break;
            case InsertedBelow:
                list.insert(list.begin() + 15, "Neu");
                listBoxEntryInserted(*box, &list, 15);
                break;
            case RemovedAbove:
                list.erase(list.begin() + 2);
                // For a removal the number is the index the entry had before it was erased.
                listBoxEntryRemoved(*box, &list, 2);
                break;
            case RemovedSelected:
                list.erase(list.begin() + 12);
                listBoxEntryRemoved(*box, &list, 12);
                break;
            case Cut:
                // Eleven entries remain beside element 0. The last top row is then 11 - 4 + 1 = 8,
                // so 10 has to come down, and entry 12 no longer exists.
                list.resize(12);
                listBoxEntriesChanged(*box, &list);
                break;
            case Emptied:
                // With just element 0 left there is no entry at the top, which is reported as row
                // 0.
                list.resize(1);
                listBoxEntriesChanged(*box, &list);
                break;
        }
        EXPECT_EQ(listBoxGetSelection(*box), c.selection);
        EXPECT_EQ(listBoxFirstRow(*box), c.firstRow);
        if (c.selection != 0) {
            EXPECT_EQ(listBoxSelectedText(*box), list[static_cast<std::size_t>(c.selection)]);
        }
        // What the rows show agrees with the place kept.
        if (c.firstRow != 0) {
            const std::string top = list[static_cast<std::size_t>(c.firstRow)].substr(0, 12);
            // The top row is read in the ordinary text colour, which works because the selected
            // entry is two rows below the top wherever one remains.
            EXPECT_EQ(testing::textAt(10 + listing::ListInset, 10 + listing::ListInset, static_cast<int>(top.size()), SchemeText), top);
        }
        widgetHide(*box);
    }
}

TEST_F(ListsKeepTheirPlace, ListBoxScrollsToAnEntryWithoutChoosingIt) {
    StringList list = numbered(30);
    Widget* box = listBoxCreate(*root, 10, 10, 12, 5, &list);
    ASSERT_TRUE(box);
    listBoxSelect(*box, 3);
    const struct {
        // The steps build on each other. An entry in view moves nothing, one below becomes the
        // bottom row (20 - 5 + 1 = 16), and one above becomes the top row. The numbers 0 and 31
        // lie outside the list and leave the rows at 26.
        int entry, firstRow;
    } steps[] = {{4, 3}, {20, 16}, {18, 16}, {15, 15}, {30, 26}, {0, 26}, {31, 26}, {1, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.entry);
        listBoxScrollTo(*box, step.entry);
        EXPECT_EQ(listBoxFirstRow(*box), step.firstRow);
        EXPECT_EQ(listBoxGetSelection(*box), 3);
    }
    // listBoxSetList still starts over.
    listBoxSetList(*box, &list);
    EXPECT_EQ(listBoxGetSelection(*box), 0);
    EXPECT_EQ(listBoxFirstRow(*box), 1);
}

TEST_F(ListsKeepTheirPlace, ListViewAfterEntriesAddedAndRemoved) {
    StringList list = numbered(20);
    Widget* view = listViewCreate(*root, 10, 10, 6, 4, &list);
    ASSERT_TRUE(view);
    widgetShow(*view);
    listViewScrollTo(*view, 10);
    ASSERT_EQ(listViewFirstRow(*view), 10);

    list.insert(list.begin() + 1, "Ganz oben");
    listViewEntryInserted(*view, &list, 1);
    EXPECT_EQ(listViewFirstRow(*view), 11);
    // Erases two entries at once but reports them one by one. Both calls name index 1, because the
    // second entry moves there once the first is gone; the top row goes from 11 to 9.
    list.erase(list.begin() + 1, list.begin() + 3);
    listViewEntryRemoved(*view, &list, 1);
    listViewEntryRemoved(*view, &list, 1);
    EXPECT_EQ(listViewFirstRow(*view), 9);
    // A longer entry widens the horizontal range at once.
    list.push_back(std::string(40, 'x'));
    listViewEntriesChanged(*view, &list);
    EXPECT_EQ(listViewFirstRow(*view), 9);
    EXPECT_EQ(longestEntry(&list), 40);
    // Four entries fit into the four rows, so the top row returns to 1.
    list.resize(5);
    listViewEntriesChanged(*view, &list);
    EXPECT_EQ(listViewFirstRow(*view), 1);
    EXPECT_EQ(listViewFirstColumn(*view), 1);
}

TEST_F(ListsKeepTheirPlace, ListsFromUtf8Texts) {
    // stringList puts the empty element 0 in front and converts to code page 437. That page has no
    // euro sign, which becomes a question mark.
    const StringList list = stringList({u8"Äpfel", u8"Brötchen", u8"Käse €"});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[1], "\x8E"
                       "pfel");
    EXPECT_EQ(list[3], "K\x84se ?");
    Widget* box = listBoxCreate(*root, 10, 10, 12, 4, &list);
    ASSERT_TRUE(box);
    listBoxSelect(*box, 2);
    // The way back from code page 437 has to give the original UTF-8 bytes.
    EXPECT_EQ(listBoxSelectedTextUtf8(*box), "Brötchen");
}

}  // namespace
}  // namespace rgui
