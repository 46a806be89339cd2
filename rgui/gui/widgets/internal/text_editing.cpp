/*
 * Keeps a UTF-8 text with its character count, caret, anchor and undo history, and turns keys into
 * edits of it. A key first goes through textKeyAction, which only names a command, and then
 * through applyTextAction, which calls the matching editing method. User edits, undo and redo
 * change the text through replace, which moves the caret and hands back a step. User edits then
 * pass that step to record or fold it into the open typing step, while undo and redo carry steps
 * between two stacks by way of replay. Positions count characters but the string is cut by bytes,
 * so caret_ and anchor_ hold both numbers and placeOf converts the rest.
 */
#include <rgui/gui/widgets/internal/text_editing.hpp>

#include <algorithm>
#include <utility>

#include <rgui/display/display.hpp>
#include <rgui/display/font.hpp>
#include <rgui/display/internal/unicode.hpp>
#include <rgui/display/internal/utf8.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {
namespace {

// UTF-8 marks the second and later bytes of a character with the top bits 10. For the two bytes C3
// A9, C3 & C0 is C0, a first byte, and A9 & C0 is 80, a continuation. Stepping and counting below
// rest on this test, which works because the stored text is well formed.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

bool isSpace(char32_t character) {
    // Takes in the no-break space, the ideographic space and the block from U+2000 up to the
    // zero-width space U+200B. A newline counts as a space too, so callers that must stop at a
    // line's end test for it themselves.
    return character == U' ' || character == U'\t' || character == U'\n' || character == 0xA0 ||
           character == 0x3000 || (character >= 0x2000 && character <= 0x200B);
}

// A text's characters as stored: every broken byte one U+FFFD.
std::string wellFormed(std::string_view utf8, std::size_t& characters) {
    std::string result;
    // Only a starting size: a broken byte takes three bytes once it is stored as U+FFFD, so the
    // result can outgrow the input.
    result.reserve(utf8.size());
    characters = 0;
    // utf8::next moves `at` past what it read, so the loop header advances only the character
    // count.
    for (std::size_t at = 0; at < utf8.size(); ++characters) utf8::append(result, utf8::next(utf8, at));
    return result;
}

}  // namespace

bool isWordCharacter(char32_t character) {
    if (character < 0x80)
        return (character >= U'0' && character <= U'9') || (character >= U'a' && character <= U'z') ||
               (character >= U'A' && character <= U'Z') || character == U'_';
    // From here on the character is beyond ASCII. What the exclusions below don't name counts as
    // part of a word, so scripts without a rule of their own are selected and skipped in whole
    // runs.
    if (isSpace(character)) return false;
    // Latin-1 punctuation and signs, the general punctuation block, and the
    // ideographic punctuation.
    if (character <= 0xBF) return character == 0xAA || character == 0xB5 || character == 0xBA;
    // The multiplication and division signs sit among the Latin-1 letters, so the range test above
    // does not catch them.
    if (character == 0xD7 || character == 0xF7) return false;
    if (character >= 0x2000 && character <= 0x206F) return false;
    if (character >= 0x3000 && character <= 0x303F) return false;
    return true;
}

// --- Settings ----------------------------------------------------------------

void TextEditing::setMaxLength(std::size_t characters) { maxLength_ = characters; }

void TextEditing::setHistoryLimits(std::size_t steps, std::size_t bytes) {
    // At least one step is kept, so the newest edit can be undone even when 0 is asked for.
    historyStepLimit_ = std::max<std::size_t>(steps, 1);
    historyByteLimit_ = bytes;
    trimHistory();
}

// --- The text ------------------------------------------------------------------

void TextEditing::setText(std::string_view utf8, std::size_t caretPosition) {
    std::size_t characters = 0;
    text_ = wellFormed(utf8, characters);
    length_ = characters;
    if (length_ > maxLength_) {
        text_.resize(byteOffset(maxLength_));
        length_ = maxLength_;
    }
    // Gives back the room left over from the reserve or from cutting to the maximum; memoryBytes
    // counts capacity, not size.
    text_.shrink_to_fit();
    caret_ = anchor_ = Place{};
    caret_ = anchor_ = placeOf(caretPosition);
    // The steps hold positions and characters of the text just dropped, so replaying one on the
    // new text would cut at the wrong places.
    undoSteps_.clear();
    redoSteps_.clear();
    historyBytes_ = 0;
    typingOpen_ = false;
    lastChange_ = {};
}

// Clamps the position, then picks the closest of four starting points: the start, the end, the
// caret and the anchor. From there it steps one character at a time, passing over continuation
// bytes. In "aéb" position 2 is byte 3, since é takes two bytes. caret_ and anchor_ must fit the
// current text_, or the walk starts from a wrong byte.
TextEditing::Place TextEditing::placeOf(std::size_t position) const {
    position = std::min(position, length_);
    // Walk from the nearest place whose byte offset is known.
    Place from{};
    const Place end{length_, text_.size()};
    // The distance from the start of the text, which is what `from` stands for until a closer
    // place is found.
    std::size_t best = position;
    for (const Place& known : {caret_, anchor_, end}) {
        const std::size_t distance = known.position > position ? known.position - position : position - known.position;
        if (distance < best) {
            best = distance;
            from = known;
        }
    }
    std::size_t byte = from.byte;
    for (std::size_t at = from.position; at < position; ++at) {
        ++byte;
        while (byte < text_.size() && isContinuationByte(text_[byte])) ++byte;
    }
    for (std::size_t at = from.position; at > position; --at) {
        --byte;
        while (byte > 0 && isContinuationByte(text_[byte])) --byte;
    }
    return {position, byte};
}

std::size_t TextEditing::byteOffset(std::size_t position) const { return placeOf(position).byte; }

char32_t TextEditing::characterAt(std::size_t position) const {
    if (position >= length_) return 0;
    // utf8::next advances the offset it is given, so it gets a local copy.
    std::size_t at = byteOffset(position);
    return utf8::next(text_, at);
}

// --- Caret and selection ----------------------------------------------------

std::string TextEditing::selectedText() const {
    // Whole places are picked, not just positions, so the byte offsets come along and no walk is
    // needed.
    const Place start = caret_.position < anchor_.position ? caret_ : anchor_;
    const Place end = caret_.position < anchor_.position ? anchor_ : caret_;
    return text_.substr(start.byte, end.byte - start.byte);
}

void TextEditing::setCaret(std::size_t position, bool extend) {
    caret_ = placeOf(position);
    if (!extend) anchor_ = caret_;
    // Moving the caret ends the typing run, even when it lands where it was: the next typed
    // character begins a new undo step.
    typingOpen_ = false;
}

void TextEditing::select(std::size_t anchorPosition, std::size_t caretPosition) {
    anchor_ = placeOf(anchorPosition);
    caret_ = placeOf(caretPosition);
    typingOpen_ = false;
}

// Steps over non-word characters until it meets a word, then to that word's far side. In "ab  cd"
// going forward from 2 gives 6, and going back from 4 gives 0. With no word on the way it ends at
// the text's start or end. `position` and the byte offset `at` move together, so the whole walk
// needs placeOf only once.
std::size_t TextEditing::wordBoundary(std::size_t position, bool forward) const {
    position = std::min(position, length_);
    std::size_t at = placeOf(position).byte;
    if (forward) {
        // Over what is not a word, then over the word.
        bool inWord = false;
        while (position < length_) {
            std::size_t after = at;
            const bool word = isWordCharacter(utf8::next(text_, after));
            if (inWord && !word) break;
            inWord = inWord || word;
            at = after;
            ++position;
        }
        return position;
    }
    bool inWord = false;
    while (position > 0) {
        std::size_t before = at - 1;
        while (before > 0 && isContinuationByte(text_[before])) --before;
        // Decoding moves the offset forward again, so a copy is read and `before` stays on the
        // character's first byte.
        std::size_t read = before;
        const bool word = isWordCharacter(utf8::next(text_, read));
        if (inWord && !word) break;
        inWord = inWord || word;
        at = before;
        --position;
    }
    return position;
}

void TextEditing::move(TextMove where, bool extend) {
    std::size_t target = caret_.position;
    switch (where) {
        case TextMove::CharacterLeft:
            // With a selection and no extending, the caret goes to the selection's edge instead of
            // taking a step from where it stands.
            if (!extend && hasSelection())
                target = selectionStart();
            else if (target > 0)
                --target;
            break;
        case TextMove::CharacterRight:
            if (!extend && hasSelection())
                target = selectionEnd();
            else if (target < length_)
                ++target;
            break;
        case TextMove::WordLeft: target = wordBoundary(target, false); break;
        case TextMove::WordRight: target = wordBoundary(target, true); break;
        case TextMove::LineStart:
            if (multiLine_) {
                // The search begins one byte before the caret, so a newline right behind the
                // caret's back starts the line and one under the caret does not. At byte 0 the
                // subtraction would wrap around and search the whole text, hence the separate
                // case.
                const std::size_t newline = caret_.byte == 0 ? std::string::npos : text_.rfind('\n', caret_.byte - 1);
                const std::size_t lineByte = newline == std::string::npos ? 0 : newline + 1;
                // Characters between the line's start and the caret.
                std::size_t characters = 0;
                // Counting first bytes gives characters without a walk from the text's start. In
                // "ab\ncd" with the caret at 4 the line starts at byte 3, one character is
                // counted, and the target is 3.
                for (std::size_t byte = lineByte; byte < caret_.byte; ++byte)
                    if (!isContinuationByte(text_[byte])) ++characters;
                target = caret_.position - characters;
            } else {
                target = 0;
            }
            break;
        case TextMove::LineEnd:
            if (multiLine_) {
                // The search includes the caret's own byte, so a caret already in front of the
                // newline stays there.
                const std::size_t newline = text_.find('\n', caret_.byte);
                const std::size_t lineEndByte = newline == std::string::npos ? text_.size() : newline;
                std::size_t characters = 0;
                for (std::size_t byte = caret_.byte; byte < lineEndByte; ++byte)
                    if (!isContinuationByte(text_[byte])) ++characters;
                target = caret_.position + characters;
            } else {
                target = length_;
            }
            break;
        case TextMove::TextStart: target = 0; break;
        case TextMove::TextEnd: target = length_; break;
    }
    setCaret(target, extend);
}

void TextEditing::selectAll() { select(0, length_); }

void TextEditing::selectWordAt(std::size_t position) {
    if (length_ == 0) return setCaret(0);
    // Behind the last character there is nothing to classify, so the last character is taken
    // instead. The empty text was dealt with above, otherwise length_ - 1 would wrap around.
    position = std::min(position, length_ - 1);
    const char32_t here = characterAt(position);
    // Decides whether a neighbour belongs to the same run as the clicked character. Word
    // characters join word characters and spaces join spaces; a newline stays alone so that a
    // selection of spaces does not run over a line's end, and punctuation stays alone too. In "foo
    // bar" position 3 selects 3 to 5.
    const auto sameClass = [&](char32_t other) {
        if (isWordCharacter(here)) return isWordCharacter(other);
        if (isSpace(here)) return isSpace(other) && other != U'\n' && here != U'\n';
        return false;
    };
    std::size_t start = position, end = position + 1;
    const Place startPlace = placeOf(position);
    std::size_t byte = startPlace.byte;
    while (start > 0) {
        std::size_t before = byte - 1;
        while (before > 0 && isContinuationByte(text_[before])) --before;
        std::size_t read = before;
        if (!sameClass(utf8::next(text_, read))) break;
        byte = before;
        --start;
    }
    // The loop above moved `byte` to the start of the run. It goes back to the clicked character
    // and then past it, to match `end`.
    byte = startPlace.byte;
    utf8::next(text_, byte);
    while (end < length_) {
        std::size_t after = byte;
        if (!sameClass(utf8::next(text_, after))) break;
        byte = after;
        ++end;
    }
    select(start, end);
}

// --- Edits -------------------------------------------------------------------

bool TextEditing::acceptsUnfiltered(char32_t character) const {
    if (character == U'\n') return multiLine_;
    // Refuses the control characters below U+0020 and from U+007F to U+009F. A tab is therefore
    // not taken without a filter, and of a pasted "\r\n" only the "\n" stays in a multi-line text.
    return character >= 0x20 && !(character >= 0x7F && character <= 0x9F) && character <= 0x10FFFF;
}

// A typed character replaces the selection, so a filter sees the text
// without it.
bool TextEditing::acceptsTyped(char32_t character) const {
    if (!filter_) return acceptsUnfiltered(character);
    // Without a selection the filter can read text_ itself, which saves the copy made below.
    if (!hasSelection()) return filter_(character, text_);
    const Place start = caret_.position < anchor_.position ? caret_ : anchor_;
    const Place end = caret_.position < anchor_.position ? anchor_ : caret_;
    // Works on a copy because the character may still be refused, and then text and selection must
    // stay as they are.
    std::string without = text_;
    without.erase(start.byte, end.byte - start.byte);
    return filter_(character, without);
}

// The one place where an edit changes the text, its length and the caret together. It only returns
// the step; callers decide whether it goes into the history, and replay drops it. `insertedLength`
// must be the number of characters in `inserted`, since the length and the caret are worked out
// from it. Putting "é" over 1 to 3 of "hello" gives length 5 - 2 + 1 = 4 and the caret at position
// 2, byte 3.
TextEditing::Step TextEditing::replace(std::size_t from, std::size_t to, std::string_view inserted,
                                       std::size_t insertedLength) {
    Step step;
    step.caretBefore = caret_.position;
    step.anchorBefore = anchor_.position;
    // Both places are looked up before the text changes, while caret_ and anchor_ still fit it.
    const Place start = placeOf(from);
    const Place end = placeOf(to);
    step.change.at = from;
    step.change.removed = text_.substr(start.byte, end.byte - start.byte);
    step.change.inserted = inserted;
    step.insertedLength = insertedLength;
    text_.replace(start.byte, end.byte - start.byte, inserted);
    length_ = length_ - (to - from) + insertedLength;
    // Bytes behind the edit have shifted, so the old caret and anchor offsets no longer hold. Both
    // are set to the end of the insertion, which also clears the selection.
    caret_ = anchor_ = Place{from + insertedLength, start.byte + inserted.size()};
    step.caretAfter = step.anchorAfter = caret_.position;
    return step;
}

// Tries three ways in turn: join a mark to the character before the caret, extend the open typing
// step, or record a new step. Only the last adds an undo step in every case; the first does so
// when no typing run ends at the caret.
bool TextEditing::type(char32_t character) {
    // A combining mark joins the character before the caret.
    if (composesMarks_ && !hasSelection() && caret_.position > 0) {
        const char32_t before = characterAt(caret_.position - 1);
        // Comes before the length check because one character takes the place of one, so a mark
        // can still be joined in a full text.
        if (const char32_t composed = unicode::composed(before, character); composed != 0) {
            std::string encoded;
            utf8::append(encoded, composed);
            const bool joinsTyping = typingOpen_ && !undoSteps_.empty() && undoSteps_.back().insertedLength > 0 &&
                                     undoSteps_.back().change.at + undoSteps_.back().insertedLength == caret_.position;
            Step step = replace(caret_.position - 1, caret_.position, encoded, 1);
            lastChange_ = step.change;
            if (joinsTyping) {
                Step& open = undoSteps_.back();
                // The step's size is taken off before its string changes and added again
                // afterwards. Otherwise historyBytes_ would drift from what the steps hold.
                historyBytes_ -= stepBytes(open);
                std::string& typed = open.change.inserted;
                // Finds the first byte of the step's last character and swaps in the composed one.
                // A step that typed "cafe" then holds "café", still four characters, so
                // insertedLength stays as it is, while lastChange_ tells only of the "e" becoming
                // "é".
                std::size_t last = typed.size() - 1;
                while (last > 0 && isContinuationByte(typed[last])) --last;
                typed.replace(last, std::string::npos, encoded);
                open.caretAfter = open.anchorAfter = caret_.position;
                historyBytes_ += stepBytes(open);
                redoSteps_.clear();
            } else {
                step.kind = StepKind::Typing;
                record(std::move(step));
                // Must follow record, which closes the typing run.
                typingOpen_ = true;
            }
            return true;
        }
    }
    // With a selection at least one character gives way to the new one, so the text cannot grow
    // and the limit need not be asked.
    if (!hasSelection() && length_ >= maxLength_) return false;
    if (!acceptsTyped(character)) return false;
    std::string encoded;
    utf8::append(encoded, character);
    if (typingOpen_ && !hasSelection() && !undoSteps_.empty()) {
        Step& open = undoSteps_.back();
        const std::string& typed = open.change.inserted;
        // Goes back over the continuation bytes and then one more, to the first byte of the last
        // typed character, to see whether it was a space. Typing "ab cd" gives the step "ab " and
        // then the step "cd".
        std::size_t last = typed.size();
        while (last > 0 && isContinuationByte(typed[last - 1])) --last;
        if (last > 0) --last;
        const bool afterSpace = !typed.empty() && isSpace(utf8::next(typed, last));
        // A word and the spaces behind it are one step; a new word begins one.
        if (open.kind == StepKind::Typing && open.change.at + open.insertedLength == caret_.position &&
            !(afterSpace && !isSpace(character))) {
            // lastChange_ gets the single character, while the undo step below grows by it.
            lastChange_ = replace(caret_.position, caret_.position, encoded, 1).change;
            historyBytes_ -= stepBytes(open);
            open.change.inserted += encoded;
            ++open.insertedLength;
            open.caretAfter = open.anchorAfter = caret_.position;
            historyBytes_ += stepBytes(open);
            redoSteps_.clear();
            return true;
        }
    }
    // Reached when no run is open, when something is selected, or when a new word begins. A
    // selection is replaced within this same step, so one undo brings it back.
    Step step = replace(selectionStart(), selectionEnd(), encoded, 1);
    step.kind = StepKind::Typing;
    lastChange_ = step.change;
    record(std::move(step));
    typingOpen_ = true;
    return true;
}

// Collects the characters that are accepted and fit, then puts them in with a single replace. When
// none is accepted it returns before touching anything, so the selection survives a refused paste.
bool TextEditing::insert(std::string_view utf8Text) {
    const std::size_t from = selectionStart(), to = selectionEnd();
    // The selection's characters free room: with a maximum of 10, a length of 8 and 3 selected,
    // room is 5. The min keeps the subtraction from wrapping when the maximum was lowered below
    // the present length. Refused characters use up no room.
    const std::size_t room = maxLength_ - std::min(maxLength_, length_ - (to - from));
    std::string accepted;
    std::size_t acceptedLength = 0;
    if (!filter_) {
        for (std::size_t at = 0; at < utf8Text.size() && acceptedLength < room;) {
            const char32_t character = utf8::next(utf8Text, at);
            if (!acceptsUnfiltered(character)) continue;
            utf8::append(accepted, character);
            ++acceptedLength;
        }
    } else {
        // The filter sees the text as it grows: the selection removed, then
        // each character taken inserted.
        const Place start = placeOf(from);
        const Place end = placeOf(to);
        std::string growing = text_.substr(0, start.byte) + text_.substr(end.byte);
        std::size_t insertAt = start.byte;
        for (std::size_t at = 0; at < utf8Text.size() && acceptedLength < room;) {
            const char32_t character = utf8::next(utf8Text, at);
            if (!filter_(character, growing)) continue;
            std::string encoded;
            utf8::append(encoded, character);
            growing.insert(insertAt, encoded);
            // Keeps the insertion point behind what was just taken, so the filter sees the
            // characters in their order.
            insertAt += encoded.size();
            accepted += encoded;
            ++acceptedLength;
        }
    }
    if (acceptedLength == 0) return false;
    Step step = replace(from, to, accepted, acceptedLength);
    lastChange_ = step.change;
    record(std::move(step));
    return true;
}

bool TextEditing::removeRange(std::size_t from, std::size_t to) {
    // An empty range makes no step and leaves lastChange_ alone; cut relies on this when nothing
    // is selected.
    if (from >= to) return false;
    Step step = replace(from, to, {}, 0);
    lastChange_ = step.change;
    record(std::move(step));
    return true;
}

bool TextEditing::deleteBackward(bool word) {
    if (hasSelection()) return removeRange(selectionStart(), selectionEnd());
    if (caret_.position == 0) return false;
    // A word deletion takes the spaces between the caret and the word along: at the end of "foo
    // bar  " it removes from 4 to 9.
    const std::size_t from = word ? wordBoundary(caret_.position, false) : caret_.position - 1;
    return removeRange(from, caret_.position);
}

bool TextEditing::deleteForward(bool word) {
    if (hasSelection()) return removeRange(selectionStart(), selectionEnd());
    if (caret_.position >= length_) return false;
    // The caret stays where it is and the text behind it moves up, because replace puts the caret
    // at the start of the range when nothing is inserted.
    const std::size_t to = word ? wordBoundary(caret_.position, true) : caret_.position + 1;
    return removeRange(caret_.position, to);
}

std::string TextEditing::cut() {
    // The text has to be copied first; the removal clears the selection.
    std::string removed = selectedText();
    removeRange(selectionStart(), selectionEnd());
    return removed;
}

// --- History -------------------------------------------------------------------

std::size_t TextEditing::stepBytes(const Step& step) {
    // Counts capacity, the storage really held. A string's capacity may change whenever it is
    // edited, so a step has to be taken off the total before any edit to it.
    return sizeof(Step) + step.change.removed.capacity() + step.change.inserted.capacity();
}

// Puts a new edit on the undo stack. The undone steps are dropped first, because they describe a
// text that the new edit has left behind. The typing run is closed here, and type opens it again
// after the call.
void TextEditing::record(Step step) {
    redoSteps_.clear();
    historyBytes_ += stepBytes(step);
    undoSteps_.push_back(std::move(step));
    typingOpen_ = false;
    trimHistory();
}

// Undo and redo steps count together against both limits, but only the oldest undo steps are
// dropped. With a limit of 3, two undo and two redo steps lose one undo step. The last undo step
// stays even if it alone is over the byte limit.
void TextEditing::trimHistory() {
    // historyBytes_ covers the undo stack only, so the redo stack is added up here.
    std::size_t redoBytes = 0;
    for (const Step& step : redoSteps_) redoBytes += stepBytes(step);
    while (undoSteps_.size() > 1 &&
           (undoSteps_.size() + redoSteps_.size() > historyStepLimit_ || historyBytes_ + redoBytes > historyByteLimit_)) {
        historyBytes_ -= stepBytes(undoSteps_.front());
        undoSteps_.pop_front();
    }
}

// Runs a step in either direction by swapping the roles of its two strings. It needs the text
// exactly as it was on that side of the step, which holds because the stacks are worked through
// strictly from their newest end.
void TextEditing::replay(const Step& step, bool forward) {
    const std::string& out = forward ? step.change.removed : step.change.inserted;
    const std::string& in = forward ? step.change.inserted : step.change.removed;
    // The characters of what goes out, to find where it ends.
    std::size_t outLength = 0;
    for (char byte : out)
        if (!isContinuationByte(byte)) ++outLength;
    std::size_t inLength = 0;
    for (char byte : in)
        if (!isContinuationByte(byte)) ++inLength;
    // Leaves the caret behind the inserted text, so the select below is what restores the recorded
    // caret and anchor.
    replace(step.change.at, step.change.at + outLength, in, inLength);
    if (forward)
        select(step.anchorAfter, step.caretAfter);
    else
        select(step.anchorBefore, step.caretBefore);
    // Told as the change just made: undoing a typed "ab" reports "ab" as removed and nothing as
    // inserted.
    lastChange_ = TextChange{step.change.at, out, in};
}

bool TextEditing::undo() {
    if (undoSteps_.empty()) return false;
    Step step = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    // The step leaves the undo stack, so its bytes leave the total; redo adds them back.
    historyBytes_ -= stepBytes(step);
    replay(step, false);
    redoSteps_.push_back(std::move(step));
    typingOpen_ = false;
    return true;
}

bool TextEditing::redo() {
    if (redoSteps_.empty()) return false;
    Step step = std::move(redoSteps_.back());
    redoSteps_.pop_back();
    replay(step, true);
    historyBytes_ += stepBytes(step);
    undoSteps_.push_back(std::move(step));
    typingOpen_ = false;
    return true;
}

std::size_t TextEditing::memoryBytes() const {
    std::size_t bytes = sizeof(*this) + text_.capacity() + historyBytes_;
    for (const Step& step : redoSteps_) bytes += stepBytes(step);
    return bytes;
}

// --- Keys --------------------------------------------------------------------

TextKeyAction textKeyAction(int keyCode, int keyExtended, bool shift, bool control, bool multiLine) {
    // Starts as None with `extend` taken from Shift. The `moving` helper and the line and page
    // cases keep that flag, while `command` clears it, as Shift selects nothing there.
    TextKeyAction action;
    action.extend = shift;
    const auto moving = [&](TextMove where) {
        action.command = TextCommand::Move;
        action.move = where;
        return action;
    };
    const auto command = [&](TextCommand what) {
        action.command = what;
        action.extend = false;
        return action;
    };
    // What is left after the two marker values is a key without a character, so keyCode is
    // compared with scan codes.
    if (keyExtended != 0 && keyExtended != UnicodeKey && keyExtended != ModifiedKey) {
        switch (static_cast<char>(keyCode)) {
            case scan::Left: return moving(control ? TextMove::WordLeft : TextMove::CharacterLeft);
            case scan::Right: return moving(control ? TextMove::WordRight : TextMove::CharacterRight);
            // A single-line text has one line, so Home and End go to the ends of the text with or
            // without Ctrl.
            case scan::Home: return moving(control || !multiLine ? TextMove::TextStart : TextMove::LineStart);
            case scan::End: return moving(control || !multiLine ? TextMove::TextEnd : TextMove::LineEnd);
            case scan::Delete: return command(control ? TextCommand::DeleteWordForward : TextCommand::DeleteForward);
            case scan::Up:
                if (multiLine) action.command = TextCommand::LineUp;
                return action;
            case scan::Down:
                if (multiLine) action.command = TextCommand::LineDown;
                return action;
            case scan::PageUp:
                if (multiLine) action.command = TextCommand::PageUp;
                return action;
            case scan::PageDown:
                if (multiLine) action.command = TextCommand::PageDown;
                return action;
            default: return command(TextCommand::None);
        }
    }
    // keyCode is a code point here, so this comes before the comparisons with Backspace and Enter.
    // Negative values are turned away because the cast to char32_t would make them huge.
    if (keyExtended == UnicodeKey) {
        if (control || keyCode < 0) return command(TextCommand::None);
        action = command(TextCommand::Type);
        action.character = static_cast<char32_t>(keyCode);
        return action;
    }
    // Stands before the test for modified keys, so Backspace still deletes when it arrives as one.
    if (keyCode == KeyBackspace)
        return command(control ? TextCommand::DeleteWordBackward : TextCommand::DeleteBackward);
    // A plain key held with Ctrl or Alt never types.
    if (keyExtended == ModifiedKey && !control) return command(TextCommand::None);
    if (keyCode == KeyEnter) return command(multiLine && !control ? TextCommand::NewLine : TextCommand::None);
    if (control) {
        int letter = keyCode;
        // Brings both cases together, as 'Z' (90) + 32 is 'z' (122). Shift is read from its own
        // flag to tell redo from undo.
        if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
        switch (letter) {
            case 'a': return command(TextCommand::SelectAll);
            case 'c': return command(TextCommand::Copy);
            case 'x': return command(TextCommand::Cut);
            case 'z': return command(shift ? TextCommand::Redo : TextCommand::Undo);
            case 'y': return command(TextCommand::Redo);
            // Other Ctrl combinations end here and so never reach the typing below.
            default: return command(TextCommand::None);
        }
    }
    // The range lets the code fit one byte for the code page 437 lookup; lower codes are control
    // keys and type nothing.
    if (keyCode >= 32 && keyCode <= 255) {
        action = command(TextCommand::Type);
        action.character = unicodeFromCp437(static_cast<std::uint8_t>(keyCode));
        return action;
    }
    return command(TextCommand::None);
}

TextActionResult applyTextAction(TextEditing& editing, const TextKeyAction& action) {
    TextActionResult result;
    const std::size_t caretBefore = editing.caret(), anchorBefore = editing.anchor();
    // Says that the command belongs to the model, not that something happened: Backspace at the
    // start of the text is handled with textChanged false.
    result.handled = true;
    switch (action.command) {
        case TextCommand::None:
        case TextCommand::LineUp:
        case TextCommand::LineDown:
        case TextCommand::PageUp:
        case TextCommand::PageDown: result.handled = false; break;
        case TextCommand::Type: result.textChanged = editing.type(action.character); break;
        // A filter decides alone about characters and might take a newline, so the multi-line
        // setting is checked here as well.
        case TextCommand::NewLine: result.textChanged = editing.multiLine() && editing.type(U'\n'); break;
        case TextCommand::Move: editing.move(action.move, action.extend); break;
        case TextCommand::SelectAll: editing.selectAll(); break;
        case TextCommand::DeleteBackward: result.textChanged = editing.deleteBackward(false); break;
        case TextCommand::DeleteForward: result.textChanged = editing.deleteForward(false); break;
        case TextCommand::DeleteWordBackward: result.textChanged = editing.deleteBackward(true); break;
        case TextCommand::DeleteWordForward: result.textChanged = editing.deleteForward(true); break;
        case TextCommand::Copy:
            if (editing.hasSelection()) result.clipboard = editing.selectedText();
            break;
        case TextCommand::Cut:
            // Without this test an empty string would be handed to the clipboard.
            if (editing.hasSelection()) {
                result.clipboard = editing.cut();
                result.textChanged = true;
            }
            break;
        case TextCommand::Undo: result.textChanged = editing.undo(); break;
        case TextCommand::Redo: result.textChanged = editing.redo(); break;
    }
    // Compares positions only. Delete removes the character behind the caret without moving it, so
    // textChanged can be true while this is false.
    result.caretChanged = editing.caret() != caretBefore || editing.anchor() != anchorBefore;
    return result;
}

}  // namespace rgui
