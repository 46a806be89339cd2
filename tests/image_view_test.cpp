// The image view: a picture at its own size, cut to the widget, from an
// Image or a PNG file, and a placeholder for a file it cannot read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <rgui/display/png_file.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/image_view.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

namespace fs = std::filesystem;

constexpr Colour Sky = 0xFF2060A0u;
constexpr Colour Sun = 0xFFF0C020u;
constexpr Colour Ground = 0xFF102030u;

// 48 x 32: sky with a sun in its middle and a see-through row at y 28.
Image picture() {
    Image image(48, 32, Sky);
    // The sun is a disc of radius just under 10 about (24, 16): at y 16 it runs from x 15 to x 33,
    // because 9 * 9 = 81 is below 100 and 10 * 10 is not. Vertically it ends at y 25, clear of the
    // see-through row.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            if ((x - 24) * (x - 24) + (y - 16) * (y - 16) < 100) image.setPixel(x, y, Sun);
    for (int x = 0; x < 48; ++x)
        image.setPixel(x, 28, TransparentColour);
    return image;
}

// The colour on the screen and a colour to compare it with, alpha left out.
Colour at(int x, int y) { return readPixel(x, y) & 0xFFFFFFu; }
Colour rgb(Colour colour) { return colour & 0xFFFFFFu; }

class ImageViews : public testing::HeadlessTest {
protected:
    // The ground colour is painted before a widget exists, so a pixel the picture leaves alone
    // reads as Ground, which differs from Sky and Sun.
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        fillBox(0, 0, ScreenWidth - 1, ScreenHeight - 1, Ground);
        root.reset(guiCreateRoot());
        // The process id keeps test processes that run at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("rgui-image-view-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The root and its widgets go first, while the screen they were created on is still open;
        // the base class closes it last.
        root.reset();
        fs::remove_all(folder);
        HeadlessTest::TearDown();
    }
    std::string file(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before its path is returned. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    OwnedRoot root;
    fs::path folder;
};

TEST_F(ImageViews, ShowThePictureAtItsSizeWithTheScreenThroughItsSeeThroughPixels) {
    Widget* view = imageViewCreate(*root, 30, 40, picture(), u8"Sonne");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width, 48);
    EXPECT_EQ(view->height, 32);
    widgetShow(*view);
    EXPECT_EQ(at(30, 40), rgb(Sky));
    EXPECT_EQ(at(30 + 24, 40 + 16), rgb(Sun));
    // Column 3 of row 28 would be sky if the transparent pixels were drawn.
    EXPECT_EQ(at(30 + 3, 40 + 28), rgb(Ground)) << "see-through";
    widgetHide(*view);
    EXPECT_EQ(at(30 + 24, 40 + 16), rgb(Ground));
}

TEST_F(ImageViews, APictureLargerThanTheWidgetIsCutAndASmallerOneLeavesTheRestAsItWas) {
    // The first widget is smaller than the 48 x 32 picture in both directions, the second larger
    // in both, so each edge is tested from either side.
    Widget* cut = imageViewCreate(*root, PixelRect{10, 10, 20, 10}, picture(), u8"Ausschnitt");
    Widget* wide = imageViewCreate(*root, PixelRect{100, 10, 80, 50}, picture(), u8"Rand");
    widgetShow(*cut);
    widgetShow(*wide);
    EXPECT_EQ(at(10, 10), rgb(Sky));
    // The widget's last column is 10 + 20 - 1 = 29, and its last row 19.
    EXPECT_EQ(at(29, 10), rgb(Sky));
    EXPECT_EQ(at(30, 10), rgb(Ground)) << "nothing past the widget";
    EXPECT_EQ(at(10, 20), rgb(Ground));
    // The picture's last pixel is at (100 + 47, 10 + 31). The next column still belongs to the
    // widget, which reaches x 179, but not to the picture.
    EXPECT_EQ(at(147, 41), rgb(Sky));
    EXPECT_EQ(at(148, 41), rgb(Ground)) << "beside the picture the screen stays";
    EXPECT_TRUE(imageViewHasPicture(*cut));
}

TEST_F(ImageViews, ReadAPngFileAndShowAPlaceholderForOneThatIsMissingOrDamaged) {
    const std::string good = (folder / "sonne.png").string();
    // The cut and the damaged file below are made from this one's bytes, so the test stops here if
    // it cannot be written.
    ASSERT_TRUE(writePng(picture(), good, PngAlpha::FromTransparentColour));
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string flipped = bytes;
    // A PNG signature and header chunk take the first 33 bytes, so they stay whole and the damage
    // falls in the chunks after them. XOR with a value other than zero changes each byte it
    // touches.
    for (std::size_t i = 40; i < flipped.size(); i += 7)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    // The calls to file() write their files while this table is being built, so they exist before
    // the loop reads them.
    const struct {
        const char* what;
        std::string path;
        bool readable;
    } files[] = {
        {"a good file", good, true},
        {"a missing file", (folder / "fehlt.png").string(), false},
        {"an empty file", file("leer.png", ""), false},
        {"a file cut short", file("kurz.png", bytes.substr(0, bytes.size() / 2)), false},
        {"damaged bytes", file("kaputt.png", flipped), false},
        {"no PNG at all", file("text.png", "Dies ist kein Bild.\n"), false},
        {"a folder", folder.string(), false},
    };
    // Each view is 40 high and the next starts 45 lower. The seventh starts at 10 + 6 * 45 = 280
    // and ends at 319, inside the 330 rows of the reference.
    int y = 10;
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        Widget* view = imageViewCreateFromFile(*root, {10, y, 60, 40}, f.path, u8"Bild");
        ASSERT_NE(view, nullptr);
        widgetShow(*view);
        EXPECT_EQ(imageViewHasPicture(*view), f.readable);
        if (f.readable) {
            EXPECT_EQ(at(10 + 24, y + 16), rgb(Sun));
        } else {
            // The framed box with its cross.
            EXPECT_EQ(at(10, y), rgb(SchemeText));
            // The middle of a 60 x 40 box is near (30, 20). One text-coloured pixel in the 6 x 6
            // square around it is enough, so the test does not depend on how the diagonals are
            // rounded.
            bool crossed = false;
            for (int dy = 17; dy <= 22; ++dy)
                for (int dx = 27; dx <= 32; ++dx)
                    crossed = crossed || at(10 + dx, y + dy) == rgb(SchemeText);
            EXPECT_TRUE(crossed) << "the cross's middle";
            // This point lies inside the frame and a few pixels off both diagonals, so it shows
            // the box's filling.
            EXPECT_EQ(at(10 + 10, y + 30), rgb(SchemeFace));
        }
        y += 45;
    }
    EXPECT_TRUE(testing::rectMatchesReference("image_view_files", {0, 0, 80, 330}));
}

TEST_F(ImageViews, ReadersHearAnImageWithItsName) {
    Widget* view = imageViewCreate(*root, 30, 40, picture(), u8"Sonne über dem Meer");
    widgetShow(*view);
    const AccessTree tree = guiDescribe(*root);
    // The view is found by role and name together, so a missing name fails here as a wrong role
    // would.
    const AccessNode* node = tree.find(AccessRole::Image, "Sonne über dem Meer");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->has(access::Focusable)) << "it takes no keys";
    EXPECT_STREQ(accessAriaRole(AccessRole::Image), "img");
}

TEST_F(ImageViews, SetImageShowsAnotherPicture) {
    // The missing file leaves the view on its placeholder, so the picture seen below can only come
    // from the later call.
    Widget* view = imageViewCreateFromFile(*root, {10, 10, 48, 32}, (folder / "fehlt.png").string(), u8"Bild");
    widgetShow(*view);
    // The view is already shown and is not shown again, so the call itself has to redraw it.
    imageViewSetImage(*view, picture());
    EXPECT_TRUE(imageViewHasPicture(*view));
    EXPECT_EQ(at(10 + 24, 10 + 16), rgb(Sun));
}

}  // namespace
}  // namespace rgui
