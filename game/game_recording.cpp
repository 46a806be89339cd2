/*
 * Carries a game's starting conditions through a recording: the seed and the save file become
 * notes, and a replay turns those notes back into a seed and a file on disk. Both directions must
 * agree on the note names and on the "yes"/"no" values, because a replay refuses anything else. A
 * separate path check lets a recorder turn down an output file before anything is opened for
 * writing.
 */
#include "game/game_recording.hpp"

#include <charconv>
#include <fstream>
#include <system_error>

#include "game/save_file.hpp"

namespace numberguess {

std::vector<rgui::RecordingNote> gameRecordingNotes(std::uint64_t seed, const std::filesystem::path& saveFile) {
    std::vector<rgui::RecordingNote> notes{{"program", GameProgramName}, {"seed", std::to_string(seed)}};
    std::string contents;
    bool found = saveFileExists(saveFile);
    if (found) {
        std::ifstream in(saveFile, std::ios::binary);
        // The extra byte keeps an overlong save recognisable as such, so loading the recorded copy
        // ends the same way as loading the original.
        contents.resize(SaveReadLimit + 1);
        in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
        if (in.bad()) found = false;  // the game could not load it either; it will see it again, though
        // A file shorter than the buffer sets eof and fail but not bad; gcount then gives the real
        // length and the zero padding is cut off.
        contents.resize(static_cast<std::size_t>(in.gcount()));
    }
    notes.push_back({"save-file-found", found ? "yes" : "no"});
    if (found) notes.push_back({"save-file", contents});
    return notes;
}

bool isGameFile(const std::filesystem::path& target, const std::filesystem::path& saveFile) {
    std::error_code error;
    // Compares the files themselves, so hard and symbolic links match too. On an error, such as a
    // save not yet written, it gives false and the names decide.
    if (std::filesystem::equivalent(target, saveFile, error)) return true;
    const std::filesystem::path where = std::filesystem::weakly_canonical(target, error);
    if (error) return false;
    const std::filesystem::path save = std::filesystem::weakly_canonical(saveFile, error);
    if (error || where.parent_path() != save.parent_path()) return false;
    // The save's name, or a temporary name made from it ("<name>.tmp",
    // "<name>.2.tmp", "<name>.<pid>-<n>.tmp").
    const std::string name = where.filename().string();
    const std::string saveName = save.filename().string();
    return name == saveName || (name.starts_with(saveName + ".") && name.ends_with(".tmp"));
}

std::optional<std::uint64_t> prepareGameReplay(const rgui::Recording& recording, const std::filesystem::path& saveFile,
                                               std::string& failure) {
    const std::string* program = recording.note("program");
    if (!program || *program != GameProgramName) {
        failure = "not a recording of numberguess (its @program note says " +
                  (program ? "\"" + *program + "\"" : std::string("nothing")) + ")";
        return std::nullopt;
    }
    const std::string* seedText = recording.note("seed");
    std::uint64_t seed = 0;
    const auto read = seedText ? std::from_chars(seedText->data(), seedText->data() + seedText->size(), seed)
                               : std::from_chars_result{};
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x.
    if (!seedText || read.ec != std::errc{} || read.ptr != seedText->data() + seedText->size()) {
        failure = "the recording's @seed note is missing or not a whole number from 0 to 18446744073709551615";
        return std::nullopt;
    }
    const std::string* found = recording.note("save-file-found");
    const std::string* contents = recording.note("save-file");
    if (!found || (*found != "yes" && *found != "no") || (*found == "yes" && !contents)) {
        failure = "the recording does not say what save file the game found (@save-file-found, @save-file)";
        return std::nullopt;
    }
    std::error_code error;
    // Every note has been checked by now, so a rejected recording leaves the existing save alone.
    std::filesystem::remove(saveFile, error);
    if (*found == "yes") {
        std::ofstream out(saveFile, std::ios::binary);
        out.write(contents->data(), static_cast<std::streamsize>(contents->size()));
        // Flushing brings out buffered write errors here; a failed open also ends up in this
        // branch.
        if (!out.flush()) {
            failure = "cannot write " + saveFile.string();
            return std::nullopt;
        }
    }
    return seed;
}

}  // namespace numberguess
