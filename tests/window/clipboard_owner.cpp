// A clipboard owner for the window's paste test (window_test.sh paste): owns
// the CLIPBOARD selection until it is ended (SIGTERM or SIGINT) and answers
// as told, writing one line for each thing that happens to it.
//
//   clipboard_owner text <text>      gives <text> at once
//   clipboard_owner never            never answers
//   clipboard_owner endless <part>   hands over <part> again and again, in an
//                                    INCR transfer that never ends
//   clipboard_owner who              prints the window that owns the
//                                    CLIPBOARD now (0 for none) and ends
//
// An owner prints "owner <window>" once it owns the clipboard, "asked <n>"
// at the n-th request for its text, and "lost" when another client takes
// the clipboard from it.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "clipboard_owner.hpp"

namespace {

int usage() {
    std::fprintf(stderr, "usage: clipboard_owner text <text> | never | endless <part> | who\n");
    return 2;
}

int printOwner() {
    Display* display = clipboard_testing::openDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "clipboard_owner: cannot open the X display\n");
        return 1;
    }
    std::printf("%lu\n", XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)));
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode == "who") return argc == 2 ? printOwner() : usage();

    clipboard_testing::OwnerScript script;
    if (mode == "text" && argc == 3) {
        script = {clipboard_testing::Answer::Whole, {argv[2]}};
    } else if (mode == "never" && argc == 2) {
        script = {clipboard_testing::Answer::Never, {}};
    } else if (mode == "endless" && argc == 3 && argv[2][0] != '\0') {
        script = {clipboard_testing::Answer::PartsEndless, {argv[2]}};
    } else {
        return usage();
    }

    // The owner's thread inherits the blocked signals, so only the wait
    // below takes them.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    std::mutex printing;
    const auto say = [&printing](const std::string& line) {
        const std::lock_guard<std::mutex> lock(printing);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    clipboard_testing::ClipboardOwner owner(script, say);
    if (!owner.ready()) {
        std::fprintf(stderr, "clipboard_owner: cannot open the X display\n");
        return 1;
    }
    say("owner " + std::to_string(owner.window()));
    int signal = 0;
    sigwait(&ending, &signal);
    return 0;
}
