#pragma once

// The editing model that the text kinds share: the text, the caret and the
// selection, the edits a user makes, their undo history, and which key asks
// for which edit. It knows nothing of pixels or widgets: a kind keeps one
// (widgetKindState), feeds it the keys of a frame (textKeyCommand, then
// applyTextCommand or its own layout moves) and draws what it holds. Not
// installed.
//
// Positions count characters (code points), 0-based: position p is the place
// before character p, length() the place behind the last. The text goes in
// and out as UTF-8; broken bytes coming in become U+FFFD.
//
// Memory: the text is kept as UTF-8, so a text of n ASCII characters takes n
// bytes (plus the string's spare capacity); the history keeps only what each
// step removed and inserted, and is bounded in steps and bytes. A position is
// turned into a byte offset by walking from the nearest place already known
// (the start, the end, the caret or the anchor), so edits at the caret cost
// no more than moving the bytes behind it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rgui {

// Where a caret move goes. A line is what lies between two "\n" (the text's
// own lines; a kind that wraps moves over its drawn lines itself, with
// TextEditing::setCaret).
enum class TextMove : std::uint8_t {
    CharacterLeft,
    CharacterRight,
    WordLeft,   // to the start of this word or the one before
    WordRight,  // to the end of this word or the one after
    LineStart,
    LineEnd,
    TextStart,
    TextEnd,
};

// What one edit did to the text: at position `at`, `removed` gave way to
// `inserted` (UTF-8 both). Readers are told this (one typed character is one
// character inserted), and undo replays it backwards.
struct TextChange {
    std::size_t at = 0;
    std::string removed;
    std::string inserted;
    bool operator==(const TextChange&) const = default;
};

class TextEditing {
public:
    // Whether a character may be inserted; `text` is the text as it stands
    // with the selection already removed and the characters accepted before
    // this one inserted. Characters are offered one at a time, each with its
    // own insertion, so a kind with a filter keeps its texts short.
    using Filter = std::function<bool(char32_t character, std::string_view text)>;

    TextEditing() = default;
    explicit TextEditing(std::string_view utf8) { setText(utf8); }

    // --- Settings -------------------------------------------------------------
    // The most characters the text holds; an insertion past it keeps what fits.
    void setMaxLength(std::size_t characters);
    std::size_t maxLength() const { return maxLength_; }
    // Without a filter every character but the controls is taken ("\n" too in
    // a multi-line text); a filter decides alone (and may take no controls).
    void setFilter(Filter filter) { filter_ = std::move(filter); }
    // Multi-line texts take "\n" as a character (Enter inserts it).
    void setMultiLine(bool multiLine) { multiLine_ = multiLine; }
    bool multiLine() const { return multiLine_; }
    // A combining mark typed behind a letter becomes one character with it
    // where Unicode has the composed form (a dead key sends them so). On by
    // default.
    void setComposesMarks(bool composes) { composesMarks_ = composes; }
    // The history keeps at most this many steps and about this many bytes of
    // text; the oldest steps go first, the newest is always kept.
    void setHistoryLimits(std::size_t steps, std::size_t bytes);
    static constexpr std::size_t DefaultHistorySteps = 100;
    static constexpr std::size_t DefaultHistoryBytes = 64 * 1024;

    // --- The text ---------------------------------------------------------------
    const std::string& text() const { return text_; }  // UTF-8
    std::size_t length() const { return length_; }    // in characters
    // The program's own text: cut to the maximum length, the caret at
    // `caretPosition` (clamped), no selection, the history emptied.
    void setText(std::string_view utf8, std::size_t caretPosition = 0);
    // The byte offset in text() of a position (clamped to the end).
    std::size_t byteOffset(std::size_t position) const;
    // The character at a position; 0 behind the text.
    char32_t characterAt(std::size_t position) const;

    // --- Caret and selection ------------------------------------------------
    // The selection runs from the anchor to the caret; it is empty when they
    // are at the same place.
    std::size_t caret() const { return caret_.position; }
    std::size_t anchor() const { return anchor_.position; }
    bool hasSelection() const { return caret_.position != anchor_.position; }
    std::size_t selectionStart() const { return std::min(caret_.position, anchor_.position); }
    std::size_t selectionEnd() const { return std::max(caret_.position, anchor_.position); }
    std::string selectedText() const;
    // Puts the caret at a position (clamped); `extend` keeps the anchor, so
    // the selection grows or shrinks, else the anchor follows.
    void setCaret(std::size_t position, bool extend = false);
    // Selects from `anchorPosition` to `caretPosition` (both clamped).
    void select(std::size_t anchorPosition, std::size_t caretPosition);
    // A move without `extend` from a selection lands at its start (moving
    // left, up or to a start) or its end, as editors do for the character
    // moves; word, line and text moves go from the caret.
    void move(TextMove where, bool extend);
    void selectAll();
    // Selects the word at the position: a run of word characters, or of
    // spaces, or the one other character there. Behind the text, the word
    // before it.
    void selectWordAt(std::size_t position);
    // The position a word move from `position` reaches.
    std::size_t wordBoundary(std::size_t position, bool forward) const;

    // --- Edits ----------------------------------------------------------------
    // Each returns whether the text changed; lastChange() then tells how.
    // Typing one character: replaces the selection; runs of typing at the
    // caret are one undo step per word (a word and the spaces behind it).
    bool type(char32_t character);
    // A paste, or any text inserted at once: replaces the selection; one step.
    bool insert(std::string_view utf8);
    // Backspace and Delete: remove the selection, else the character (or with
    // `word` the word, as a word move reaches) before or behind the caret.
    bool deleteBackward(bool word);
    bool deleteForward(bool word);
    // Removes the selection, one step; returns what it removed ("" for none).
    std::string cut();
    // One step back or forward in the history; the caret and the selection
    // come back as they were.
    bool undo();
    bool redo();
    bool canUndo() const { return !undoSteps_.empty(); }
    bool canRedo() const { return !redoSteps_.empty(); }
    // The edit the last call above made (the whole replayed step for undo
    // and redo).
    const TextChange& lastChange() const { return lastChange_; }

    // The bytes held: the text's storage and the history's.
    std::size_t memoryBytes() const;

private:
    // A place in the text: characters and the byte offset they reach.
    struct Place {
        std::size_t position = 0;
        std::size_t byte = 0;
    };
    enum class StepKind : std::uint8_t { Typing, Other };
    struct Step {
        TextChange change;
        std::size_t insertedLength = 0;  // characters of change.inserted
        std::size_t caretBefore = 0, anchorBefore = 0;
        std::size_t caretAfter = 0, anchorAfter = 0;
        StepKind kind = StepKind::Other;
    };

    Place placeOf(std::size_t position) const;
    bool acceptsUnfiltered(char32_t character) const;
    bool acceptsTyped(char32_t character) const;
    // Replaces [from, to) with the text and returns the step it makes.
    Step replace(std::size_t from, std::size_t to, std::string_view inserted, std::size_t insertedLength);
    bool removeRange(std::size_t from, std::size_t to);
    void record(Step step);
    void replay(const Step& step, bool forward);
    void trimHistory();
    static std::size_t stepBytes(const Step& step);

    std::string text_;
    std::size_t length_ = 0;
    Place caret_, anchor_;
    std::size_t maxLength_ = SIZE_MAX;
    Filter filter_;
    bool multiLine_ = false;
    bool composesMarks_ = true;
    // Whether the next typed character may join the newest undo step.
    bool typingOpen_ = false;
    std::deque<Step> undoSteps_;
    std::deque<Step> redoSteps_;
    std::size_t historyBytes_ = 0;
    std::size_t historyStepLimit_ = DefaultHistorySteps;
    std::size_t historyByteLimit_ = DefaultHistoryBytes;
    TextChange lastChange_;
};

// Whether the character belongs to a word (letters, digits, "_", and every
// character beyond ASCII but the spaces and punctuation).
bool isWordCharacter(char32_t character);

// --- Keys ------------------------------------------------------------------

// What a key asks of a text kind.
enum class TextCommand : std::uint8_t {
    None,       // not an editing key: the kind or the root handles it
    Type,       // TextKeyAction::character
    NewLine,    // Enter in a multi-line text
    Move,       // TextKeyAction::move
    LineUp,     // Up, Down, Page Up and Page Down: the kind moves over its
    LineDown,   // drawn lines itself
    PageUp,
    PageDown,
    SelectAll,
    DeleteBackward,
    DeleteForward,
    DeleteWordBackward,
    DeleteWordForward,
    Copy,
    Cut,
    Undo,
    Redo,
};

struct TextKeyAction {
    TextCommand command = TextCommand::None;
    TextMove move = TextMove::CharacterLeft;
    bool extend = false;  // Shift held: the move grows the selection
    char32_t character = 0;
    bool operator==(const TextKeyAction&) const = default;
};

// The action of a key as the root holds it (GuiRoot::keyCode, keyExtended)
// with Shift and Ctrl held or not (GuiRoot::keyModifiers: KeyShift, KeyCtrl). Single-line texts give no NewLine and no
// line or page moves (Up, Down, Page Up and Page Down are None there).
// Left/Right, Home/End and Ctrl+Home/End move (Ctrl+Left/Right by word),
// Shift extending; Backspace and Delete delete (Ctrl: the word); Ctrl+A,
// Ctrl+C, Ctrl+X, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z select all, copy, cut,
// undo and redo. A typed character without Ctrl is Type.
TextKeyAction textKeyAction(int keyCode, int keyExtended, bool shift, bool control, bool multiLine);

// What applyTextAction did.
struct TextActionResult {
    bool handled = false;      // the model did it (false for None and the line and page moves)
    bool textChanged = false;  // lastChange() tells how
    bool caretChanged = false;  // the caret or the selection moved
    std::optional<std::string> clipboard;  // Copy and Cut: the text for the clipboard (UTF-8)
};

// Does what the model can do alone: everything but None and the line and
// page moves. Copy and Cut with nothing selected give no clipboard text.
TextActionResult applyTextAction(TextEditing& editing, const TextKeyAction& action);

}  // namespace rgui
