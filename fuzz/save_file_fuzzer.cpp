// libFuzzer target: loading a save file's contents, the bound on how much of
// a file is read, loading from a real file, and the save/load round trip.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "game/save_file.hpp"

namespace {

using numberguess::GameState;
using numberguess::LoadResult;

std::filesystem::path scratchFile;

void check(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

bool sameFields(const GameState& a, const GameState& b) {
    return a.totalMoves == b.totalMoves && a.levelMoves == b.levelMoves && a.points == b.points && a.level == b.level &&
           a.secretNumber == b.secretNumber && a.upperBound == b.upperBound && a.guessText == b.guessText;
}

// Values no file line gives by chance, so untouched fields show.
GameState sentinel() { return GameState{-11, -22, -33, -44, -55, -66, "kept"}; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "save-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    scratchFile = std::filesystem::path(pattern) / numberguess::SaveFileName;
    std::atexit([] { std::filesystem::remove_all(scratchFile.parent_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    GameState loaded = sentinel();
    const LoadResult result = numberguess::loadGameFromText(loaded, contents);
    check(result == LoadResult::Loaded || size > numberguess::SaveReadLimit, "a short file is always read");
    check(loaded.guessText == "kept", "the guess text is never loaded");
    if (result == LoadResult::Unreadable) check(sameFields(loaded, sentinel()), "an unreadable file changes nothing");

    // The same bytes from a real file load the same way.
    {
        std::ofstream(scratchFile, std::ios::binary | std::ios::trunc).write(contents.data(), contents.size());
        GameState fromFile = sentinel();
        check(numberguess::loadGame(fromFile, scratchFile) == result, "a file loads as its contents do");
        check(sameFields(fromFile, loaded), "a file gives the fields its contents give");
    }

    // Blanks before the first line change no value; a file that goes on past
    // the read limit either gave its six lines within it or is unreadable.
    if (size < numberguess::SaveReadLimit) {
        const std::string padded = std::string(numberguess::SaveReadLimit - size, ' ') + std::string(contents);
        GameState fromPadded = sentinel();
        check(numberguess::loadGameFromText(fromPadded, padded) == LoadResult::Loaded, "a file at the limit is read");
        check(sameFields(fromPadded, loaded), "leading blanks change the loaded values");
        GameState fromLonger = sentinel();
        if (numberguess::loadGameFromText(fromLonger, padded + "7") == LoadResult::Loaded)
            check(sameFields(fromLonger, loaded), "what follows six lines changes the loaded values");
        else
            check(sameFields(fromLonger, sentinel()), "an unreadable file changes nothing");
    }

    // Whatever was loaded saves and loads back unchanged.
    const std::string saved = numberguess::saveText(loaded);
    GameState again = sentinel();
    check(numberguess::loadGameFromText(again, saved) == LoadResult::Loaded, "a saved game loads");
    check(sameFields(again, loaded), "the round trip keeps every field");
    check(numberguess::saveText(again) == saved, "the round trip keeps the text");
    return 0;
}
