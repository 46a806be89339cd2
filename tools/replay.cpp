// rgui-replay: plays a recording or an input script of the game or the
// gallery headless, and checks it or turns it into an animated GIF.
//
//     rgui-replay FILE [--gif OUT.gif] [--pictures DIR] [--shows PICTURE.png ...] [--final PICTURE.png]
//
// The file's @program note names the program ("numberguess" or
// "rgui-gallery"); a game's file also carries its seed and the save file it
// found. A recording (its frames carry picture fingerprints) is checked poll
// by poll: the first difference stops the replay with the frame, the line
// and the poll's time, and writes FILE's name with .diverged.png (what the
// replay showed) and .matched.png (the latest picture that agreed), the
// rectangle in which they differ outlined in red. It runs these two
// programs only; a toolkit user replays recordings of their own program
// with rgui::testing::replayRecording (<rgui/testing.hpp>), which does the
// same for any program.
// --shows: the pictures shown include these, in this order; --final: the
// last picture shown is this one (both pixel for pixel, alpha ignored).
// --gif: every picture shown, each lasting as long as the session showed it,
// drawn through giflib. --pictures: every picture shown as DIR/0001.png,
// DIR/0002.png, ... Exit status 0 when everything agrees, 1 when not,
// 2 on a usage error.

#include <fcntl.h>
#include <gif_lib.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <rgui/display/display.hpp>
#include <rgui/display/headless_backend.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/display/recording.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/testing.hpp>
#include "demo/gallery_screen.hpp"
#include "game/game.hpp"
#include "game/game_recording.hpp"
#include "game/save_file.hpp"

namespace {

constexpr rgui::Colour Rgb = 0x00FFFFFF;

// One picture the program showed, and when (seconds on the replay's clock).
struct ShownPicture {
    rgui::Image picture;
    double seconds;
};

// A program that runs pass by pass.
class Program {
public:
    virtual ~Program() = default;
    // False once the program has ended.
    virtual bool runPass() = 0;
};

class GameProgram final : public Program {
public:
    GameProgram(std::uint64_t seed, const std::filesystem::path& saveFile)
        : game_(numberguess::RandomSource(seed), saveFile) {}
    bool start() { return game_.start(); }
    bool runPass() override { return game_.runPass(); }

private:
    numberguess::Game game_;
};

class GalleryProgram final : public Program {
public:
    bool start() {
        rgui::SchemeSetByProgram = 0;
        rgui::guiApplyScheme();
        return gallery::galleryShowPage(gallery_, gallery::PageButtons);
    }
    bool runPass() override { return gallery::galleryRunPass(gallery_); }

private:
    gallery::Gallery gallery_;
};

// A directory of its own for the game's save file, removed at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rgui-replay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

bool samePicture(const rgui::Image& a, const rgui::Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const std::size_t count = static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.height());
    for (std::size_t i = 0; i < count; ++i)
        if ((a.data()[i] & Rgb) != (b.data()[i] & Rgb)) return false;
    return true;
}

// --- GIF ------------------------------------------------------------------

struct Rect {
    int x, y, width, height;
};

// The smallest rectangle holding every pixel where the pictures differ.
std::optional<Rect> changedRect(const rgui::Image& before, const rgui::Image& after) {
    int left = after.width(), top = after.height(), right = -1, bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const rgui::Colour* a = before.row(y);
        const rgui::Colour* b = after.row(y);
        for (int x = 0; x < after.width(); ++x) {
            if ((a[x] & Rgb) == (b[x] & Rgb)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) return std::nullopt;
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

// A palette of at most 256 exact colours in ascending order, with the index
// of each colour.
struct Palette {
    std::vector<rgui::Colour> colours;
    std::map<rgui::Colour, int> index;
};

std::optional<Palette> exactPalette(const std::vector<const rgui::Image*>& pictures) {
    Palette palette;
    for (const rgui::Image* picture : pictures) {
        const std::size_t count = static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height());
        for (std::size_t i = 0; i < count; ++i) {
            if (palette.index.emplace(picture->data()[i] & Rgb, 0).second && palette.index.size() > 256)
                return std::nullopt;
        }
    }
    int next = 0;
    for (auto& [colour, index] : palette.index) {
        index = next++;
        palette.colours.push_back(colour);
    }
    return palette;
}

ColorMapObject* makeColourMap(const std::vector<rgui::Colour>& colours) {
    int size = 2;
    while (size < static_cast<int>(colours.size()))
        size *= 2;
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i)
        entries[i] = {static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                      static_cast<GifByteType>(colours[i])};
    return GifMakeMapObject(size, entries.data());
}

// A frame's pixels as palette indices: exact where the whole animation has
// at most 256 colours (one palette for all frames), else a palette of the
// frame's own, exact or quantised by giflib.
bool frameIndices(const rgui::Image& picture, const Rect& rect, const Palette* global, std::vector<GifByteType>& indices,
                  ColorMapObject*& localMap) {
    const std::size_t count = static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height);
    indices.resize(count);
    std::vector<rgui::Colour> pixels;
    pixels.reserve(count);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            pixels.push_back(picture.pixel(rect.x + x, rect.y + y) & Rgb);
    localMap = nullptr;
    if (global) {
        for (std::size_t i = 0; i < count; ++i)
            indices[i] = static_cast<GifByteType>(global->index.at(pixels[i]));
        return true;
    }
    rgui::Image part(rect.width, rect.height);
    std::copy(pixels.begin(), pixels.end(), part.data());
    if (std::optional<Palette> own = exactPalette({&part})) {
        for (std::size_t i = 0; i < count; ++i)
            indices[i] = static_cast<GifByteType>(own->index.at(pixels[i]));
        localMap = makeColourMap(own->colours);
        return localMap != nullptr;
    }
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (std::size_t i = 0; i < count; ++i) {
        red[i] = static_cast<GifByteType>(pixels[i] >> 16);
        green[i] = static_cast<GifByteType>(pixels[i] >> 8);
        blue[i] = static_cast<GifByteType>(pixels[i]);
    }
    int size = 256;
    std::vector<GifColorType> colours(256);
    if (GifQuantizeBuffer(static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), &size, red.data(),
                          green.data(), blue.data(), indices.data(), colours.data()) == GIF_ERROR)
        return false;
    localMap = GifMakeMapObject(256, colours.data());
    return localMap != nullptr;
}

// Writes the pictures as a looping GIF: the first whole, each later one as
// the rectangle where it differs from the one before, each shown until the
// next one's time (the last for LastFrameHold centiseconds).
bool writeGif(const std::vector<ShownPicture>& shown, const std::string& path, std::string& failure) {
    constexpr int LastFrameHold = 300;
    constexpr int ShortestDelay = 2;  // browsers show 0 and 1 as a tenth of a second
    if (shown.empty()) {
        failure = "the program showed no picture";
        return false;
    }
    std::vector<const rgui::Image*> pictures;
    for (const ShownPicture& s : shown)
        pictures.push_back(&s.picture);
    const std::optional<Palette> global = exactPalette(pictures);

    // Opened here rather than by giflib, which would make the file private.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0) {
        failure = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileHandle(descriptor, &error);
    if (!gif) {
        ::close(descriptor);
        failure = "cannot create " + path + ": " + GifErrorString(error);
        return false;
    }
    EGifSetGifVersion(gif, true);
    const int width = shown.front().picture.width();
    const int height = shown.front().picture.height();
    ColorMapObject* globalMap = global ? makeColourMap(global->colours) : nullptr;
    bool good = EGifPutScreenDesc(gif, width, height, 8, 0, globalMap) == GIF_OK;
    GifFreeMapObject(globalMap);
    // Loop for ever.
    static const GifByteType Netscape[] = "NETSCAPE2.0";
    static const GifByteType Loop[] = {1, 0, 0};
    good = good && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, Netscape) == GIF_OK && EGifPutExtensionBlock(gif, 3, Loop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;

    std::vector<GifByteType> indices;
    for (std::size_t i = 0; good && i < shown.size(); ++i) {
        Rect rect{0, 0, width, height};
        if (i > 0) {
            const std::optional<Rect> changed = changedRect(shown[i - 1].picture, shown[i].picture);
            if (!changed) continue;  // cannot happen: only changed pictures are kept
            rect = *changed;
        }
        int delay = LastFrameHold;
        if (i + 1 < shown.size()) {
            const long long from = std::llround(shown[i].seconds * 100);
            const long long to = std::llround(shown[i + 1].seconds * 100);
            delay = static_cast<int>(std::clamp(to - from, static_cast<long long>(ShortestDelay), 65535LL));
        }
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = delay;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        ColorMapObject* localMap = nullptr;
        good = frameIndices(shown[i].picture, rect, global ? &*global : nullptr, indices, localMap) &&
               EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
               EGifPutImageDesc(gif, rect.x, rect.y, rect.width, rect.height, false, localMap) == GIF_OK;
        GifFreeMapObject(localMap);
        for (int y = 0; good && y < rect.height; ++y)
            good = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rect.width),
                               rect.width) == GIF_OK;
    }
    if (!good) failure = "cannot write " + path + ": " + GifErrorString(gif->Error);
    if (EGifCloseFile(gif, &error) == GIF_ERROR && good) {
        failure = "cannot write " + path + ": " + GifErrorString(error);
        good = false;
    }
    return good;
}

// --- the replay -------------------------------------------------------------

struct Options {
    std::string file;
    std::string gif;
    std::string pictures;
    std::vector<std::string> shows;
    std::string final;
};

std::optional<Options> readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--gif" && hasValue) {
            options.gif = argv[++i];
        } else if (word == "--pictures" && hasValue) {
            options.pictures = argv[++i];
        } else if (word == "--shows" && hasValue) {
            options.shows.push_back(argv[++i]);
        } else if (word == "--final" && hasValue) {
            options.final = argv[++i];
        } else if (!word.starts_with("--") && options.file.empty()) {
            options.file = word;
        } else {
            return std::nullopt;
        }
    }
    if (options.file.empty()) return std::nullopt;
    return options;
}

int fail(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "rgui-replay: %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: rgui-replay FILE [--gif OUT.gif] [--pictures DIR] [--shows PICTURE.png ...] "
                     "[--final PICTURE.png]\n"
                     "Replays a recording or input script of %s or %s headless (its @program note says which).\n"
                     "To replay a recording of your own program, call rgui::testing::replayRecording\n"
                     "(<rgui/testing.hpp>, target rgui::testing) with your program's start and loop pass.\n",
                     numberguess::GameProgramName, gallery::GalleryProgramName);
        return 2;
    }
    const std::string& file = options->file;
    std::string failure;
    const std::optional<rgui::Recording> recording = rgui::readRecording(file, &failure);
    if (!recording) return fail(file, failure);
    const std::string* program = recording->note("program");
    if (!program) return fail(file, "no @program note says which program to run");

    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    // A recording knows every picture and clock reading; a script only the input.
    const bool isRecording = !recording->frames.empty() && recording->frames.front().picture;
    if (isRecording) {
        display.replay(*recording);
    } else {
        for (const rgui::RecordedFrame& frame : recording->frames)
            display.queue(frame.input);
    }
    if (!rgui::openScreen(&failure)) return fail(file, failure);

    TemporaryDirectory directory;
    std::unique_ptr<Program> running;
    if (*program == numberguess::GameProgramName) {
        if (directory.path().empty()) return fail(file, "cannot make a directory for the save file");
        const std::filesystem::path saveFile = directory.path() / numberguess::SaveFileName;
        const std::optional<std::uint64_t> seed = numberguess::prepareGameReplay(*recording, saveFile, failure);
        if (!seed) return fail(file, failure);
        auto game = std::make_unique<GameProgram>(*seed, saveFile);
        if (!game->start()) return fail(file, "not enough memory to start the game");
        running = std::move(game);
    } else if (*program == gallery::GalleryProgramName) {
        auto tour = std::make_unique<GalleryProgram>();
        if (!tour->start()) return fail(file, "not enough memory to start the gallery");
        running = std::move(tour);
    } else {
        return fail(file, "cannot replay the program \"" + *program + "\": rgui-replay runs only \"" +
                              std::string(numberguess::GameProgramName) + "\" and \"" + gallery::GalleryProgramName +
                              "\"; replay your own program's recordings with rgui::testing::replayRecording "
                              "(<rgui/testing.hpp>)");
    }

    std::vector<ShownPicture> shown;
    int presents = 0;
    bool ended = false;
    while (display.framesLeft() > 0 && !ended) {
        ended = !running->runPass();
        if (display.presentCount() != presents && display.shownPicture()) {
            presents = display.presentCount();
            if (shown.empty() || !samePicture(shown.back().picture, *display.shownPicture()))
                shown.push_back({*display.shownPicture(), display.shownAtSeconds()});
        }
    }
    if (!isRecording && recording->damagedLine != 0)
        return fail(file, "line " + std::to_string(recording->damagedLine) + ": cannot be read: " + recording->damage);
    if (const std::optional<std::string>& divergence = display.finishReplay()) {
        std::filesystem::path stem = file;
        stem.replace_extension();
        const std::string pictures = rgui::testing::writeDivergencePictures(display, stem);
        return fail(file, *divergence + (pictures.empty() ? "" : ". " + pictures));
    }

    // The pictures the window showed, in the order it showed them.
    std::size_t next = 0;
    for (const std::string& path : options->shows) {
        const std::optional<rgui::Image> expected = rgui::readPng(path);
        if (!expected) return fail(file, "cannot read the picture " + path);
        while (next < shown.size() && !samePicture(shown[next].picture, *expected))
            ++next;
        if (next == shown.size()) return fail(file, "the replay never shows " + path + " (after the pictures before it)");
    }
    if (!options->final.empty()) {
        const std::optional<rgui::Image> expected = rgui::readPng(options->final);
        if (!expected) return fail(file, "cannot read the picture " + options->final);
        if (shown.empty() || !samePicture(shown.back().picture, *expected)) {
            if (!shown.empty()) rgui::writePng(shown.back().picture, options->final + ".replayed.png");
            return fail(file, "the replay's last picture differs from " + options->final);
        }
    }
    if (!options->gif.empty() && !writeGif(shown, options->gif, failure)) return fail(file, failure);
    if (!options->pictures.empty()) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%04zu.png", i + 1);
            const std::string path = (std::filesystem::path(options->pictures) / name).string();
            if (!rgui::writePng(shown[i].picture, path)) return fail(file, "cannot write " + path);
        }
    }
    rgui::closeScreen();
    return 0;
}
