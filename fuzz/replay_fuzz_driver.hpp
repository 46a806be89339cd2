#pragma once

// Replays a text as rgui-replay does, GIF included, and checks that the
// replay ends soundly: an exit status of 0 or 1, one short readable message
// when it fails, a GIF when it agrees. The text is cut after a bounded
// number of lines so that one input cannot run for long. The same driver
// serves the libFuzzer target and fixed-seed runs in the test suite.

#include <filesystem>
#include <string>
#include <string_view>

namespace replaytool::fuzzing {

// Lines of the text replayed at most.
inline constexpr int ReplayFuzzLineLimit = 600;

struct ReplayFuzzResult {
    // The first broken rule, or empty.
    std::string problem;
    // The replay's exit status and message.
    int status = 0;
    std::string message;
};

// Replays `text`, keeping its files in `directory` (which must exist).
ReplayFuzzResult replayFuzzInput(std::string_view text, const std::filesystem::path& directory);

}  // namespace replaytool::fuzzing
