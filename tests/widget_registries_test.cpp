// Every widget kind under rgui/gui/widgets/ stands in each place that lists
// the kinds, so a new kind cannot be forgotten in one of them: the umbrella
// header, the widget reference with its picture, the picture tests, the
// kinds table, the gallery and the gallery's fuzz checks. A failure names
// the kind and the place it is missing from (the guide's "Writing a new
// widget kind" lists the same places).
//
// A kind is a header directly in rgui/gui/widgets/ (internal/ holds what
// kinds share, not kinds); its maker is the first function the header
// declares that takes the GuiRoot. A maker that returns a Widget* makes a
// widget; the menu bar's and the message box's belong to the root and have
// no place in the tables of widgets.

#include <gtest/gtest.h>

#include <algorithm>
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
    const std::string gallery = readFile(Source / "demo/gallery_screen.cpp");
    const std::string galleryFuzz = readFile(Source / "fuzz/gallery_fuzz_driver.cpp");
    const std::vector<Kind> all = kinds();
    ASSERT_GE(all.size(), 10U) << "the widget kinds were not found under " << Source / "rgui/gui/widgets";

    for (const Kind& kind : all) {
        SCOPED_TRACE("the kind " + kind.name);
        ASSERT_FALSE(kind.maker.empty()) << "rgui/gui/widgets/" << kind.name
                                         << ".hpp declares no function that takes the GuiRoot";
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
        EXPECT_TRUE(inGallery) << "missing from the gallery (demo/gallery_screen.cpp): "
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

// The file of this name anywhere under rgui/display/, wherever the backends stand.
fs::path displaySource(const std::string& name) {
    for (const auto& entry : fs::recursive_directory_iterator(Source / "rgui/display"))
        if (entry.path().filename() == name) return entry.path();
    return Source / "rgui/display" / name;
}

// The roles readers get: each AccessRole has a name for messages and a role
// in each backend's table, the AT-SPI bridge's switch and the page's list,
// which is read by the role's number, so it must hold the roles in order.
TEST(WidgetRegistries, EveryReaderRoleStandsInEveryBackendsTable) {
    const std::string header = readFile(displaySource("accessibility.hpp"));
    const std::size_t begin = header.find("enum class AccessRole");
    const std::size_t end = header.find("};", begin);
    ASSERT_NE(begin, std::string::npos) << "no enum class AccessRole in rgui/display/accessibility.hpp";
    std::vector<std::string> roles;
    const std::string body = header.substr(begin, end - begin);
    const std::regex entry(R"(^\s+(\w+),)", std::regex::multiline);
    for (std::sregex_iterator it(body.begin(), body.end(), entry), last; it != last; ++it) roles.push_back((*it)[1]);
    ASSERT_GE(roles.size(), 10U);

    const std::string names = readFile(displaySource("accessibility.cpp"));
    const std::string bridge = readFile(displaySource("atk_bridge.cpp"));
    for (const std::string& role : roles) {
        EXPECT_TRUE(mentions(names, "AccessRole::" + role)) << role << " has no name in accessRoleName()";
        EXPECT_TRUE(mentions(bridge, "AccessRole::" + role)) << role << " has no role in the AT-SPI bridge";
    }

    const std::string page = readFile(displaySource("browser_backend.js"));
    std::smatch table;
    ASSERT_TRUE(std::regex_search(page, table, std::regex(R"(\n\s*roles: \[([^\]]*)\])")))
        << "no roles: [...] in rgui/display/browser_backend.js";
    const std::string list = table[1].str();
    const auto pageRoles = std::count(list.begin(), list.end(), '\'') / 2;
    EXPECT_EQ(static_cast<std::size_t>(pageRoles), roles.size())
        << "the page's roles (browser_backend.js) must list one ARIA role per AccessRole, in order";
}

}  // namespace
