#include <rgui/testing.hpp>

namespace rgui::testing {

Comparison replayRecording(HeadlessBackend& display, const std::filesystem::path& path,
                           const std::function<bool(const Recording&)>& start, const std::function<bool()>& pass) {
    std::string failure;
    const std::optional<Recording> recording = readRecording(path.string(), &failure);
    if (!recording) return {false, failure};
    display.replay(*recording);
    if (!screenIsOpen() && !openScreen(&failure)) return {false, failure};
    if (!start(*recording)) return {false, path.string() + ": the program did not start"};
    while (display.framesLeft() > 0 && pass()) {
    }
    if (const std::optional<std::string>& divergence = display.finishReplay())
        return {false, path.string() + ": " + *divergence};
    return {true, {}};
}

}  // namespace rgui::testing
