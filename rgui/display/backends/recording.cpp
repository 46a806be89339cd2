// The recording's text: frames, notes and input scripts written and read
// back, and the fingerprint of a picture. The backend that writes a session
// in this form is recording_backend.cpp.

#include <rgui/display/backends/recording.hpp>
#include <rgui/display/backends/window_input.hpp>

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

namespace rgui {
namespace {

// Note values: printable ASCII stays, a backslash and every other byte are
// escaped (\r, \n, \t, \\ and \xHH), so a value stays on its line.
std::string escapeValue(std::string_view value) {
    std::string text;
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative. The cast keeps them in 128 to
        // 255, so 0xE9 becomes \xE9 and not a longer run of F digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (byte < 0x20 || byte > 0x7E) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of escapeValue(). A backslash at the end, an unknown letter after one, or \x without
// two hexadecimal digits makes the whole value invalid; nothing is passed through as a guess.
std::optional<std::string> unescapeValue(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': value += '\\'; break;
        case 'r': value += '\r'; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'x': {
            // i stands on the x, so both digits must lie inside the text. For \x41 the value is 4
            // * 16 + 1 = 65, and i moves to the last digit for the loop to step past it.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            value += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return value;
}

// Must stay the beginning of RecordingHeader: parseRecording() knows a written recording by it and
// then treats an unended last line as cut off.
constexpr std::string_view RecordingHeaderStart = "# rgui recording:";
constexpr const char* RecordingHeader =
    "# rgui recording: one line per poll of the mouse, \"x y buttons\", then t= the\n"
    "# poll's time, clock= each clock reading the program made after it, picture=\n"
    "# the fingerprint of a new picture shown before it, and the keys it read as\n"
    "# byte codes (255+77: right arrow), U+20AC (euro), Ctrl+97 (Ctrl held: A).\n";

}  // namespace

namespace {

// Clock readings are written and read in the C locale whatever the program's
// locale, with iostreams, which every supported standard library converts
// correctly (not all of them convert floating-point numbers with
// to_chars/from_chars).
bool readSeconds(std::string_view word, double& seconds) {
    constexpr std::size_t Longest = 64;  // far more digits than a double holds
    // The stream itself would take a leading plus sign and skip a leading space, so both are
    // turned away first.
    if (word.empty() || word.size() > Longest || word.front() == '+' || word.front() == ' ') return false;
    std::istringstream in{std::string(word)};
    in.imbue(std::locale::classic());
    in >> seconds;
    // The whole word must be used up, so "1.5x" is refused. fail() is asked first because peek()
    // on a stream already at its end can set the fail bit itself.
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// The fewest significant digits that read back as the same value.
std::string shortestText(double value) {
    std::string text;
    for (int precision = 1; precision <= 17; ++precision) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(precision);
        out << value;
        text = out.str();
        double back = 0.0;
        if (readSeconds(text, back) && back == value) break;
    }
    return text;
}

// A key as the script writes it: a character that code page 437 lacks as
// its code point (U+20AC), any other key as its byte codes.
std::string keyWord(std::string_view key) {
    int modifiers = 0;
    // The modifiers are written as names and the base key by a second call, so Ctrl with the byte
    // 97 becomes Ctrl+97.
    if (std::string_view base; splitModifiedKey(key, modifiers, base)) {
        return modifierNames(modifiers) + keyWord(base);
    }
    char text[16];
    // readKey() accepts at most two byte codes, so a longer key has to go out as its character to
    // be readable again.
    if (key.size() > 2) {
        if (const std::optional<char32_t> character = characterOfKey(key)) {
            std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(*character));
            return text;
        }
    }
    std::string word;
    for (std::size_t i = 0; i < key.size(); ++i) {
        std::snprintf(text, sizeof text, "%s%d", i ? "+" : "", static_cast<unsigned char>(key[i]));
        word += text;
    }
    return word;
}

}  // namespace

// Writes the line that parseRecordedFrame() reads. The pointer and buttons are there in every
// frame; a time, wheel steps or picture only when the frame has them. A pointer at 100, 150 with
// button bits 1, time 0.5 and the key byte 97 gives "100 150 1 t=0.5 97".
std::string formatRecordedFrame(const RecordedFrame& recorded) {
    const InputFrame& frame = recorded.input;
    std::ostringstream out;
    out << frame.mouseX << ' ' << frame.mouseY << ' ' << frame.buttons;
    if (frame.clockSeconds) out << " t=" << shortestText(*frame.clockSeconds);
    if (frame.wheelX != 0) out << " wx=" << frame.wheelX;
    if (frame.wheelY != 0) out << " wy=" << frame.wheelY;
    for (double reading : recorded.clockReadings)
        out << " clock=" << shortestText(reading);
    if (recorded.picture) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, *recorded.picture);
        out << " picture=" << hex;
    }
    for (std::size_t k = 0; k < frame.keys.size(); ++k) {
        // A key pasted with the one before it joins that one's word.
        const bool joined = k > 0 && k < frame.pasted.size() && frame.pasted[k];
        // The comma is what carries the pasted flag: keys a and b with b flagged become "97,98",
        // without the flag "97 98". The first key has none before it, so a flag on it is not
        // written.
        out << (joined ? ',' : ' ');
        out << keyWord(frame.keys[k]);
    }
    return out.str();
}

std::string formatInputScript(const std::vector<InputFrame>& frames) {
    std::string text;
    for (const InputFrame& frame : frames) {
        // Only the input is written, without clock readings or a picture. No heading goes before
        // the frames either, so parseRecording() does not insist that the last line be ended.
        text += formatRecordedFrame({frame, {}, {}});
        text += '\n';
    }
    return text;
}

namespace {

template <typename Number>
bool readNumber(std::string_view word, Number& number) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), number);
    // The number must fill the word: from_chars stops quietly at the x of "12x", and only the end
    // pointer shows it. An empty word, a leading plus sign and a value too large for the type are
    // refused too.
    return result.ec == std::errc{} && result.ptr == word.data() + word.size();
}

// U+ and four to six hexadecimal digits: the key the window gives for that
// character (keyForCharacter), its code-page-437 byte where it has one.
bool readCharacterKey(std::string_view word, std::string& key) {
    // Six to eight characters are the U+ and its four to six digits, which also keeps the code
    // well inside 32 bits.
    if (word.size() < 6 || word.size() > 8 || !(word[0] == 'U' || word[0] == 'u') || word[1] != '+') return false;
    std::uint32_t code = 0;
    const std::string_view digits = word.substr(2);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
    if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size() || code > 0x10FFFF) return false;
    key = keyForCharacter(static_cast<char32_t>(code));
    return !key.empty();
}

// Reads one key: modifier names before another key's word, a U+ character, or one or two byte
// codes joined by a plus sign. For "255+77" the loop takes 255, drops it with the plus sign, then
// takes 77. An empty word gives no bytes and fails, which also refuses "97,,98" and a comma at the
// end of a pasted word.
bool readKey(std::string_view word, std::string& key) {
    key.clear();
    // Shift+, Ctrl+ and Alt+ before a key's word: that key pressed with them.
    if (const int modifiers = takeModifierNames(word); modifiers != 0) {
        std::string base;
        // takeModifierNames() has taken the names off the front of word, so this call sees just
        // the base key.
        if (!readKey(word, base)) return false;
        key = modifiedKey(modifiers, base);
        return !key.empty();
    }
    if (word.starts_with("U+") || word.starts_with("u+")) return readCharacterKey(word, key);
    while (!word.empty()) {
        const std::size_t plus = word.find('+');
        int code = 0;
        if (!readNumber(word.substr(0, plus), code) || code < 0 || code > 255) return false;
        key.push_back(static_cast<char>(code));
        if (plus == std::string_view::npos) break;
        word.remove_prefix(plus + 1);
        if (word.empty()) return false;  // "1+" names no second byte
    }
    // A key of three bytes or more, such as "1+2+3", is refused here after all its codes were
    // read.
    return !key.empty() && key.size() <= 2;
}

bool readFingerprint(std::string_view word, std::uint64_t& value) {
    // The full 16 digits are required, leading zeros included, just as formatRecordedFrame()
    // writes them; a shortened fingerprint would otherwise pass as another value.
    if (word.size() != 16) return false;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    return result.ec == std::errc{} && result.ptr == word.data() + word.size();
}

// The words are views into the line, so the line must outlive them. Runs of blanks make no empty
// words, and a carriage return counts as a blank.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

// A word of the text for a message: escaped as note values are, so that
// any byte shows, and cut after a few dozen characters.
std::string quoted(std::string_view word) {
    constexpr std::size_t Longest = 40;
    const bool cut = word.size() > Longest;
    std::string text(1, '\'');
    // Cut before escaping, so an escape is never split. 40 bytes that each need \xHH therefore
    // still give 160 characters.
    text += escapeValue(word.substr(0, Longest));
    text += cut ? "...'" : "'";
    return text;
}

}  // namespace

// The first three words have fixed places; those after them are told apart by their prefix and may
// come in any order. A word with no known prefix is taken as keys, so a misspelt field is reported
// as "not a key". A repeated t=, wx=, wy= or picture= overwrites the one before, while clock=
// readings add up in order. At the first bad word the whole frame is given up.
std::optional<RecordedFrame> parseRecordedFrame(std::string_view line, std::string* why) {
    const std::vector<std::string_view> words = splitWords(line);
    RecordedFrame recorded;
    InputFrame& frame = recorded.input;
    const auto fail = [&](std::string reason) -> std::optional<RecordedFrame> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (words.size() < 3 || !readNumber(words[0], frame.mouseX) || !readNumber(words[1], frame.mouseY) ||
        !readNumber(words[2], frame.buttons))
        return fail("a frame starts with the pointer's x, y and the buttons, three whole numbers");
    for (std::size_t i = 3; i < words.size(); ++i) {
        const std::string_view word = words[i];
        double seconds = 0;
        if (word.starts_with("t=")) {
            if (!readSeconds(word.substr(2), seconds)) return fail(quoted(word) + " is not a time");
            frame.clockSeconds = seconds;
        } else if (word.starts_with("wx=") || word.starts_with("wy=")) {
            // The second letter picks the axis: wx= sideways, wy= up and down.
            int& steps = word[1] == 'x' ? frame.wheelX : frame.wheelY;
            if (!readNumber(word.substr(3), steps)) return fail(quoted(word) + " is not a number of wheel steps");
        } else if (word.starts_with("clock=")) {
            if (!readSeconds(word.substr(6), seconds)) return fail(quoted(word) + " is not a time");
            recorded.clockReadings.push_back(seconds);
        } else if (word.starts_with("picture=")) {
            std::uint64_t fingerprint = 0;
            if (!readFingerprint(word.substr(8), fingerprint))
                return fail(quoted(word) + " is not a picture's 16 hexadecimal digits");
            recorded.picture = fingerprint;
        } else {
            // Keys pasted together: one word, joined by ','.
            std::string_view rest = word;
            for (bool first = true;; first = false) {
                const std::size_t comma = rest.find(',');
                std::string key;
                if (!readKey(rest.substr(0, comma), key)) return fail(quoted(word) + " is not a key");
                frame.keys.push_back(std::move(key));
                if (!first) {
                    // Flags are stored only as far as the last pasted key, the new ones in between
                    // being false. "97,98 99" gives three keys but two flags, false and true, so
                    // readers must check the index against the size of pasted.
                    frame.pasted.resize(frame.keys.size());
                    frame.pasted.back() = true;
                }
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
        }
    }
    return recorded;
}

// A script is read with the recording's parser, so comments and notes are allowed in it, but only
// the input of its frames is kept. One bad line refuses the whole script, good frames before it
// included; errorLine is written only then.
std::optional<std::vector<InputFrame>> parseInputScript(std::string_view text, int* errorLine) {
    Recording script = parseRecording(text);
    if (script.damagedLine != 0) {
        if (errorLine) *errorLine = script.damagedLine;
        return std::nullopt;
    }
    std::vector<InputFrame> frames;
    frames.reserve(script.frames.size());
    for (RecordedFrame& frame : script.frames)
        frames.push_back(std::move(frame.input));
    return frames;
}

// Of several notes with the same name the first one counts. The pointer leads into notes and holds
// until that vector changes; null means no such note, which differs from a note with an empty
// value.
const std::string* Recording::note(std::string_view name) const {
    for (const RecordingNote& note : notes)
        if (note.name == name) return &note.value;
    return nullptr;
}

// Reads up to the first damaged line and keeps the frames and notes before it, so damage is
// reported in the result and not as a failure. frames and frameLines grow together, one line
// number for each frame. Blank and comment lines are counted as well, so the numbers match what an
// editor shows.
Recording parseRecording(std::string_view text) {
    Recording recording;
    // A recording's every line is ended as it is written; where its last
    // one has no end, the program stopped in the middle of writing it.
    const bool writtenAsRecording = text.starts_with(RecordingHeaderStart);
    int lineNumber = 0;
    while (!text.empty()) {
        // Stops before the increment that would overflow the line number.
        if (lineNumber == std::numeric_limits<int>::max()) {
            recording.damagedLine = lineNumber;
            recording.damage = "the text goes on for too many lines";
            break;
        }
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const bool lastLineCut = end == std::string_view::npos;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(lastLineCut ? text.size() : end + 1);
        // Needed for notes, whose value runs to the end of the line and would otherwise keep the
        // carriage return of a Windows line end. One that belongs to the value is written as \r
        // and is not touched here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t\r");
        // Comes before the check for a cut line: a recording that stops inside a comment or a
        // blank line has lost no frame and counts as undamaged.
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::string why;
        // Refused even if it would parse: "100 150 12" cut after the 1 still reads as a frame, but
        // with the wrong buttons.
        if (lastLineCut && writtenAsRecording) {
            recording.damagedLine = lineNumber;
            recording.damage = "the recording ends in the middle of this line";
            break;
        }
        if (line[first] == '@') {
            const std::string_view rest = line.substr(first + 1);
            const std::size_t space = rest.find(' ');
            const std::string_view name = rest.substr(0, space);
            // Only the first space separates, so further ones belong to the value. Without a space
            // the value is empty; npos + 1 would wrap to 0 and make the name its own value.
            const std::optional<std::string> value =
                unescapeValue(space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1));
            if (!name.empty() && value) {
                recording.notes.push_back({std::string(name), *value});
                continue;
            }
            why = "a note is \"@name value\", the value with \\r, \\n, \\t, \\\\ and \\xHH escapes";
        } else if (std::optional<RecordedFrame> frame = parseRecordedFrame(line, &why)) {
            recording.frames.push_back(std::move(*frame));
            recording.frameLines.push_back(lineNumber);
            continue;
        }
        recording.damagedLine = lineNumber;
        // Without the heading an unended last line is allowed as long as it parses. If it does
        // not, the cut is the likelier reason to give than the parser's own.
        recording.damage = lastLineCut ? "the recording ends in the middle of this line" : why;
        break;
    }
    return recording;
}

// Only a file that cannot be opened or read gives nothing. A damaged one still gives a Recording,
// so callers must look at damagedLine as well. The binary mode keeps the bytes as they are on
// every platform.
std::optional<Recording> readRecording(const std::string& path, std::string* failure) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (failure) *failure = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (failure) *failure = "cannot read " + path;
        return std::nullopt;
    }
    return parseRecording(text.str());
}

// Recordings store this value, so a change to the constants, the order or the mask makes existing
// ones disagree with the same pictures. The size goes in first, so that the same six pixels laid
// out as 2 by 3 and as 3 by 2 do not start from the same hash. An empty picture is hashed by its
// size alone.
std::uint64_t pictureFingerprint(const Image& picture) {
    // 64-bit FNV-1a over the size and then one step per pixel's colour.
    std::uint64_t hash = 0xCBF29CE484222325u;
    constexpr std::uint64_t Prime = 0x100000001B3u;
    hash = (hash ^ static_cast<std::uint32_t>(picture.width())) * Prime;
    hash = (hash ^ static_cast<std::uint32_t>(picture.height())) * Prime;
    const Colour* pixel = picture.data();
    const std::size_t count = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    // The top byte of a pixel is masked out, so pictures that differ only there have the same
    // fingerprint.
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ (pixel[i] & 0x00FFFFFFu)) * Prime;
    return hash;
}

std::string formatRecordingHead(const std::vector<RecordingNote>& notes) {
    std::string head = RecordingHeader;
    for (const RecordingNote& note : notes) {
        // The name goes out unescaped and ends at the first space when read back, so it must hold
        // neither a space nor a line break. The value may hold any bytes; an empty one is written
        // without the space and comes back empty.
        head += '@' + note.name;
        if (!note.value.empty()) head += ' ' + escapeValue(note.value);
        head += '\n';
    }
    return head;
}

}  // namespace rgui
