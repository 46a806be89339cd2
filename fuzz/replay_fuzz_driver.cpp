/*
 * Writes the start of the text to a file, calls runReplay on it as a command line would, and
 * judges the outcome. Messages are collected in a temporary stream and read back into the result.
 * The first rule that does not hold ends the checks and is returned as the problem; a failure to
 * set up the files is reported the same way.
 */
#include "fuzz/replay_fuzz_driver.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <rgui/display/display.hpp>
#include "tools/replay.hpp"

namespace replaytool::fuzzing {

ReplayFuzzResult replayFuzzInput(std::string_view text, const std::filesystem::path& directory) {
    ReplayFuzzResult result;
    // The first lines only, each whole as it stands in the input.
    std::size_t end = 0;
    // Each turn moves end just past the next newline. For "a\nb" it goes to 2, then, with no
    // newline left, to the text's size 3, which ends the loop.
    for (int line = 0; line < ReplayFuzzLineLimit && end < text.size(); ++line) {
        const std::size_t next = text.find('\n', end);
        end = next == std::string_view::npos ? text.size() : next + 1;
    }
    const std::filesystem::path input = directory / "input.rec";
    const std::filesystem::path gif = directory / "replay.gif";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(end));
        // Flushed here so that a failed write shows now; the block then closes the file before the
        // replay reads it.
        if (!out.flush()) {
            result.problem = "cannot write the input file";
            return result;
        }
    }
    std::error_code ignored;
    // A GIF left by an earlier input would otherwise satisfy the check at the end.
    std::filesystem::remove(gif, ignored);

    std::string program = "rgui-replay", file = input.string(), gifOption = "--gif", gifFile = gif.string();
    std::vector<char*> argv{program.data(), file.data(), gifOption.data(), gifFile.data(), nullptr};
    std::FILE* messages = std::tmpfile();
    if (!messages) {
        result.problem = "cannot make a file for the messages";
        return result;
    }
    // The count leaves out the closing null pointer: five entries, argc 4.
    result.status = runReplay(static_cast<int>(argv.size()) - 1, argv.data(), messages);
    // The stream was just written; it must be repositioned before it may be read, and reading has
    // to begin at its start.
    std::rewind(messages);
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, messages)) > 0)
        result.message.append(buffer, read);
    std::fclose(messages);

    const auto broken = [&](const char* rule) {
        result.problem = std::string(rule) + " (status " + std::to_string(result.status) + ", message: " +
                         result.message.substr(0, 300) + ")";
        return result;
    };
    if (rgui::screenIsOpen()) return broken("the replay left the screen open");
    if (result.status != 0 && result.status != 1) return broken("the status is 0 or 1");
    if (result.status == 1) {
        if (result.message.empty() || result.message.back() != '\n') return broken("a failure says why in a line");
        // The last character is known to be a newline, so the first one found must be that same
        // one.
        if (result.message.find('\n') != result.message.size() - 1) return broken("a failure's message is one line");
        if (result.message.size() > 400) return broken("a failure's message is short");
        // Leaves out the closing newline. The cast keeps bytes from 0x80 up from turning negative
        // where char is signed and passing for control bytes.
        for (const char c : result.message.substr(0, result.message.size() - 1))
            if (static_cast<unsigned char>(c) < 0x20) return broken("a failure's message shows no control bytes");
        return result;
    }
    if (!result.message.empty()) return broken("a replay that agrees says nothing");
    std::ifstream written(gif, std::ios::binary);
    // Zeroed so that a missing or shorter file compares unequal instead of reading leftover bytes.
    char head[6] = {};
    written.read(head, sizeof head);
    if (std::string(head, sizeof head) != "GIF89a") return broken("a replay that agrees writes its GIF");
    return result;
}

}  // namespace replaytool::fuzzing
