// Every widget kind under rgui/gui/widgets/ stands in each place that lists
// the kinds, so a new kind cannot be forgotten in one of them: the build's
// source list, its table of slots, the umbrella header, the widget reference
// with its picture, the picture tests, the kinds table, the description
// test, the gallery and the gallery's fuzz checks. Every reader role stands
// in each switch that translates roles, and every slot of the widget record in
// the kind's table. A failure names the kind, role or slot and the place it
// is missing from (the guide's "Writing a new widget kind" lists the same
// places).
//
// A kind is a header directly in rgui/gui/widgets/ (internal/ holds what
// kinds share, not kinds); its maker is the first function the header
// declares that takes the GuiRoot. A maker that returns a Widget* makes a
// widget; the menu bar's and the message box's belong to the root and have
// no place in the tables of widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Source = RGUI_SOURCE_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool mentions(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("\\b" + word + "\\b"));
}

// The text from `start` to the first line that is only `end` after it, or
// empty when `start` is not there.
std::string block(const std::string& text, const std::string& start, const std::string& end) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return {};
    const std::size_t to = text.find("\n" + end + "\n", from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The files the rgui library is built from, as CMakeLists.txt lists them.
std::set<std::string> librarySources() {
    const std::string lists = readFile(Source / "CMakeLists.txt");
    std::smatch sources;
    std::set<std::string> files;
    if (!std::regex_search(lists, sources, std::regex(R"(add_library\(rgui\s([^)]*)\))"))) return files;
    std::istringstream words(sources[1].str());
    for (std::string word; words >> word;)
        files.insert(word);
    return files;
}

// The enumerators of AccessRole in their order, as the description declares them.
std::vector<std::string> readerRoles() {
    std::string body = block(readFile(Source / "rgui/display/accessibility.hpp"), "enum class AccessRole", "};");
    body = std::regex_replace(body, std::regex("//[^\n]*"), "");
    body = body.substr(std::min(body.find('{'), body.size()));
    std::vector<std::string> roles;
    const std::regex name(R"(\b([A-Z]\w*)\b)");
    for (std::sregex_iterator it(body.begin(), body.end(), name), end; it != end; ++it)
        roles.push_back((*it)[1].str());
    return roles;
}

// The slot fields of a record or table in rgui/gui/gui.hpp, in their order.
std::vector<std::string> slotFields(const std::string& header, const std::string& record) {
    const std::string body = block(header, "struct " + record + " {", "};");
    std::vector<std::string> slots;
    const std::regex field(R"(\b\w+Slot (on\w+) = nullptr;)");
    for (std::sregex_iterator it(body.begin(), body.end(), field), end; it != end; ++it)
        slots.push_back((*it)[1].str());
    return slots;
}

struct Kind {
    std::string name;                // the header's stem, e.g. "check_box"
    std::string maker;               // e.g. "checkBoxCreate"
    bool makesWidget = false;        // the maker returns a Widget*
    std::vector<std::string> calls;  // every function the header declares
};

std::vector<Kind> kinds() {
    std::vector<Kind> found;
    const std::regex declaration(R"(^([A-Za-z_][\w:<>\*& ]*?)\b(\w+)\((GuiRoot&)?)", std::regex::multiline);
    for (const auto& entry : fs::directory_iterator(Source / "rgui/gui/widgets")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".hpp") continue;
        Kind kind;
        kind.name = entry.path().stem().string();
        const std::string header = readFile(entry.path());
        for (std::sregex_iterator it(header.begin(), header.end(), declaration), end; it != end; ++it) {
            const std::string returns = (*it)[1].str();
            if (returns.find("return") != std::string::npos) continue;
            kind.calls.push_back((*it)[2].str());
            if (kind.maker.empty() && (*it)[3].matched) {
                kind.maker = (*it)[2].str();
                kind.makesWidget = returns.find("Widget*") != std::string::npos;
            }
        }
        found.push_back(kind);
    }
    std::sort(found.begin(), found.end(), [](const Kind& a, const Kind& b) { return a.name < b.name; });
    return found;
}

const std::regex PictureLink(R"(!\[[^\]]*\]\(widgets/(\w+)\.png\))");

// The section of the widget reference (from one "## " heading to the next)
// that shows the maker with a picture; without one, the first that shows
// the maker (the common sections show makers in passing).
std::string referenceSection(const std::string& reference, const std::string& maker) {
    std::string first;
    for (std::size_t at = reference.find(maker + "("); at != std::string::npos;
         at = reference.find(maker + "(", at + 1)) {
        const std::size_t begin = reference.rfind("\n## ", at);
        const std::size_t end = reference.find("\n## ", at);
        const std::string section = reference.substr(begin == std::string::npos ? 0 : begin,
                                                     end == std::string::npos ? std::string::npos : end - begin);
        if (std::regex_search(section, PictureLink)) return section;
        if (first.empty()) first = section;
    }
    return first;
}

// The gallery's source: its menu bar and page switching, and every page under
// demo/pages/, one after the other.
std::string gallerySource() {
    std::string text = readFile(Source / "demo/gallery_screen.cpp");
    for (const auto& entry : fs::directory_iterator(Source / "demo/pages"))
        if (entry.is_regular_file() && entry.path().extension() == ".cpp") text += readFile(entry.path());
    return text;
}

// The gallery's members that hold widgets of the kind: what it assigns the
// maker's result to (page.activeButton = rgui::buttonCreate(...)).
std::set<std::string> galleryMembers(const std::string& gallery, const std::string& maker) {
    std::set<std::string> members;
    const std::regex assignment(R"((\w+)(\[\d+\])?\s*=\s*(rgui::)?)" + maker + R"(\()");
    for (std::sregex_iterator it(gallery.begin(), gallery.end(), assignment), end; it != end; ++it)
        members.insert((*it)[1].str());
    return members;
}

TEST(WidgetRegistries, EveryKindStandsInEveryPlaceThatListsTheKinds) {
    const std::string umbrella = readFile(Source / "rgui/rgui.hpp");
    const std::string reference = readFile(Source / "docs/widgets.md");
    const std::string pictureTests = readFile(Source / "tests/widget_pictures_test.cpp");
    const std::string kindsTable = readFile(Source / "tests/widget_kinds_test.cpp");
    const std::string gallery = gallerySource();
    const std::string galleryFuzz = readFile(Source / "fuzz/gallery_fuzz_driver.cpp");
    const std::string descriptionTest = readFile(Source / "tests/accessibility_test.cpp");
    const std::set<std::string> built = librarySources();
    ASSERT_FALSE(built.empty()) << "CMakeLists.txt has no add_library(rgui ...) with its sources";
    const std::vector<Kind> all = kinds();
    ASSERT_GE(all.size(), 10U) << "the widget kinds were not found under " << Source / "rgui/gui/widgets";

    for (const Kind& kind : all) {
        SCOPED_TRACE("the kind " + kind.name);
        ASSERT_FALSE(kind.maker.empty()) << "rgui/gui/widgets/" << kind.name
                                         << ".hpp declares no function that takes the GuiRoot";
        const std::string source = "rgui/gui/widgets/" + kind.name + ".cpp";
        EXPECT_TRUE(built.count(source) != 0)
            << "missing from the build's source list (CMakeLists.txt, add_library(rgui ...)): " << source;
        if (kind.makesWidget) {
            EXPECT_TRUE(mentions(readFile(Source / source), "WidgetKind"))
                << "missing its table of slots: " << source << " defines no WidgetKind for its constructor";
            EXPECT_TRUE(mentions(descriptionTest, kind.maker))
                << "missing from the description test (tests/accessibility_test.cpp): no row calls " << kind.maker
                << "()";
        }
        EXPECT_TRUE(umbrella.find("<rgui/gui/widgets/" + kind.name + ".hpp>") != std::string::npos)
            << "missing from rgui/rgui.hpp (#include <rgui/gui/widgets/" << kind.name << ".hpp>)";

        const std::string section = referenceSection(reference, kind.maker);
        EXPECT_FALSE(section.empty()) << "missing from docs/widgets.md: no section shows " << kind.maker << "()";
        std::smatch picture;
        const bool pictured = std::regex_search(section, picture, PictureLink);
        EXPECT_TRUE(pictured) << "missing its picture in docs/widgets.md: the section that shows " << kind.maker
                              << "() has no ![...](widgets/<name>.png)";
        if (pictured) {
            const std::string name = picture[1].str();
            EXPECT_TRUE(fs::exists(Source / "docs/widgets" / (name + ".png")))
                << "missing its picture docs/widgets/" << name << ".png";
            EXPECT_TRUE(pictureTests.find('"' + name + '"') != std::string::npos)
                << "missing from the picture tests (tests/widget_pictures_test.cpp): nothing compares \"" << name
                << "\"";
        }
        EXPECT_TRUE(mentions(pictureTests, kind.maker))
            << "missing from the picture tests (tests/widget_pictures_test.cpp): " << kind.maker << "() is not called";

        if (kind.makesWidget) {
            EXPECT_TRUE(mentions(kindsTable, kind.maker))
                << "missing from the kinds table (tests/widget_kinds_test.cpp): no row calls " << kind.maker << "()";
        }

        // A kind that makes no widget may show in the gallery through any of
        // its functions (the message box through the one that runs it).
        bool inGallery = mentions(gallery, kind.maker);
        if (!kind.makesWidget)
            for (const std::string& call : kind.calls)
                inGallery = inGallery || mentions(gallery, call);
        EXPECT_TRUE(inGallery) << "missing from the gallery (a page under demo/pages/): "
                               << (kind.makesWidget ? kind.maker + "() is not called"
                                                    : "no function of " + kind.name + ".hpp is called");

        // The fuzz checks look at the gallery's widgets of the kind, or, for
        // the menu bar, at what the kind's functions report.
        bool fuzzed = false;
        for (const std::string& member : galleryMembers(gallery, kind.maker))
            fuzzed = fuzzed || mentions(galleryFuzz, member);
        if (!kind.makesWidget)
            for (const std::string& call : kind.calls)
                fuzzed = fuzzed || (call != kind.maker && mentions(galleryFuzz, call));
        EXPECT_TRUE(fuzzed) << "missing from the gallery's fuzz checks (fuzz/gallery_fuzz_driver.cpp): they name no "
                            << (kind.makesWidget ? "gallery widget made by " + kind.maker + "()"
                                                 : "function of " + kind.name + ".hpp");
    }
}

// What the kinds share (internal/) is built too.
TEST(WidgetRegistries, EverySourceOfTheKindsIsInTheBuild) {
    const std::set<std::string> built = librarySources();
    int sources = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Source / "rgui/gui/widgets")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        ++sources;
        const std::string file = fs::relative(entry.path(), Source).generic_string();
        EXPECT_TRUE(built.count(file) != 0)
            << "missing from the build's source list (CMakeLists.txt, add_library(rgui ...)): " << file;
    }
    EXPECT_GE(sources, 10) << "the kinds' sources were not found under " << Source / "rgui/gui/widgets";
}

// Each backend translates every role of the description, each in a switch
// over the roles: the desktop's bridge to ATK, the description to words and
// to the ARIA roles the page states. The page reads both from the
// description and tells the roles it treats on their own by those words, so
// that no role is a number there.
TEST(WidgetRegistries, EveryReaderRoleStandsInEachBackendsTable) {
    const std::vector<std::string> roles = readerRoles();
    ASSERT_GE(roles.size(), 10U) << "no enum class AccessRole in rgui/display/accessibility.hpp";

    const std::string description = readFile(Source / "rgui/display/accessibility.cpp");
    const struct {
        std::string switchText;
        const char* place;
    } tables[] = {
        {block(readFile(Source / "rgui/display/backends/sdl/internal/atk_objects.cpp"),
               "AtkRole atkRole(AccessRole role) {", "}"),
         "the desktop bridge's table (atkRole() in rgui/display/backends/sdl/internal/atk_objects.cpp)"},
        {block(description, "const char* accessRoleName(AccessRole role) {", "}"),
         "the roles' words (accessRoleName() in rgui/display/accessibility.cpp)"},
        {block(description, "const char* accessAriaRole(AccessRole role) {", "}"),
         "the page's ARIA roles (accessAriaRole() in rgui/display/accessibility.cpp)"},
    };
    for (const auto& table : tables) {
        ASSERT_FALSE(table.switchText.empty()) << "not found: " << table.place;
        for (const std::string& role : roles)
            EXPECT_TRUE(table.switchText.find("case AccessRole::" + role + ":") != std::string::npos)
                << "the role " << role << " is missing from " << table.place;
    }

    // The page's roles (menuRole: 'menu') are words accessRoleName() returns.
    const std::string words = tables[1].switchText;
    const std::string page = readFile(Source / "rgui/display/backends/browser/browser_backend.js");
    const std::regex named(R"(\b(\w+Role): ([^,\n]*),)");
    int pageRoles = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), named), end; it != end; ++it, ++pageRoles) {
        const std::string value = (*it)[2].str();
        const bool quoted = value.size() >= 2 && value.front() == '\'' && value.back() == '\'';
        EXPECT_TRUE(quoted && words.find("return \"" + value.substr(1, value.size() - 2) + "\";") != std::string::npos)
            << "the page's " << (*it)[1].str() << ": " << value
            << " (browser_backend.js) is not a role's words in accessRoleName() (rgui/display/accessibility.cpp)";
    }
    EXPECT_GE(pageRoles, 3) << "no role the page treats on its own (menuRole: 'menu') in browser_backend.js";
    EXPECT_FALSE(std::regex_search(page, std::regex(R"(\broles: \[)")))
        << "the page keeps a table of roles by position (roles: [...] in browser_backend.js); "
           "it states the ARIA role the description brings (accessAriaRole())";
}

// A slot added to the widget record is a field of the kinds' table and is
// applied with it.
TEST(WidgetRegistries, EverySlotOfTheWidgetRecordStandsInTheKindsTable) {
    const std::string header = readFile(Source / "rgui/gui/gui.hpp");
    const std::string core = readFile(Source / "rgui/gui/gui.cpp");
    const std::vector<std::string> slots = slotFields(header, "Widget");
    ASSERT_GE(slots.size(), 10U) << "the slots of struct Widget were not found in rgui/gui/gui.hpp";
    EXPECT_EQ(slotFields(header, "WidgetKind"), slots)
        << "struct WidgetKind (rgui/gui/gui.hpp) does not hold the slots of struct Widget in their order";
    for (const std::string& slot : slots)
        EXPECT_TRUE(core.find("widget." + slot + " = kind." + slot + ";") != std::string::npos)
            << "widgetSetKind() (rgui/gui/gui.cpp) does not apply " << slot;
}

}  // namespace
