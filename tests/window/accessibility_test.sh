#!/usr/bin/env bash
# Screen readers on the desktop: the real window under a virtual X server, on
# a session bus of its own with the accessibility bus, read by an AT-SPI
# client (reader.py, through pyatspi as Orca reads).
#
#   accessibility_test.sh game <numberguess> <reader.py>
#       the game's tree (window, guess field by its name, buttons); a guess
#       typed with xdotool into the field a reader focused is judged and the
#       verdict announced; the level played on to solved by the verdicts read
#       alone; the save button pressed through its action saves and becomes
#       unavailable
#   accessibility_test.sh gallery <rgui-gallery> <reader.py>
#       the gallery's tree with its menus; a character typed or deleted in
#       a field is heard as that one character; F10 and Down are heard as
#       the focus moving through the menu's items and back to the field; the
#       message box is read as an alert with its title and text, heard as it
#       opens; a check box toggled and a slider set through the reader change
#       what the program shows; a page chosen from the menu through its
#       action
#   accessibility_test.sh probe <reader_probe> <reader.py> <send_close>
#       the bridge's hard cases: characters of any script typed with
#       xdotool read back exactly, offsets and the caret in characters; the
#       text read by character, word, sentence and line; its extents over any range, answered at once; offsets out
#       of bounds refused without complaints on stderr; a flood of actions,
#       each reported done only if it is done; a malformed value set refused;
#       a menu whose separator becomes an item and whose item becomes a check
#       item, a name that is not UTF-8 and 10,000 lines announced at once;
#       then closed with readers asking, it ends at once and cleanly
#
# Every wait is bounded; a failure names what was awaited and shows the
# program's output.

set -u

out='' err='' pid='' work='' runtime='' listener='' events=''

fail() {
    echo "FAIL: $*" >&2
    if [[ -n $err && -s $err ]]; then
        echo "--- program errors:" >&2
        cat "$err" >&2
    fi
    exit 1
}

cleanup() {
    if [[ -n $listener ]] && kill -0 "$listener" 2>/dev/null; then
        kill "$listener" 2>/dev/null
        wait "$listener" 2>/dev/null
    fi
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    [[ -n $work ]] && rm -rf "$work"
    [[ -n $runtime ]] && rm -rf "$runtime"
}
trap cleanup EXIT

reader() {
    timeout 60 /usr/bin/python3 "$reader_script" "$@" || fail "reader.py $*"
}

# The accessibility bus starts on demand; on a busy machine its launcher may
# take longer than a program's first connection waits. Start it first, and
# the registry readers ask, so the program finds both up.
wait_for_accessibility_bus() {
    local deadline=$((SECONDS + 60))
    until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "the accessibility bus did not start"
        sleep 0.5
    done
    timeout 60 /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' \
        || fail "the accessibility registry does not answer"
}

# listen <application> <pattern> ...: a reader listening in the background
# for events that match the patterns in order (reader.py events); returns
# once the program can be heard. heard <what> waits for the listener's end.
listen() {
    events=$work/events
    timeout 60 /usr/bin/python3 "$reader_script" events "$@" >"$events" 2>&1 &
    listener=$!
    local deadline=$((SECONDS + 60))
    until grep -qs '^listening' "$events"; do
        kill -0 "$listener" 2>/dev/null || fail "the listener ended before it listened:"$'\n'"$(cat "$events")"
        ((SECONDS < deadline)) || fail "the listener did not start"
        sleep 0.2
    done
}

heard() {
    wait "$listener" || fail "$1 was not heard; the events heard:"$'\n'"$(cat "$events")"
    listener=''
    grep -v '^listening' "$events"
}

start_program() {  # start_program <program> <window title>
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    (cd "$work" && exec "$1") >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$2\$" | head -n 1)
    [[ -n $window ]] || fail "no window titled '$2'"
    timeout 30 xdotool windowfocus --sync "$window" || fail "the window does not take the keyboard focus"
}

# Binds each keysym to an unused key code of the virtual keyboard, so that
# xdotool types it with a key of its own instead of one it lends and takes
# back at once (which a busy program may read after it was taken back).
give_keys() {
    local spare=($(xmodmap -pke | awk 'NF == 3 { print $2 }'))
    ((${#spare[@]} >= $#)) || fail "the virtual keyboard has too few unused key codes"
    local i=0 symbol
    for symbol in "$@"; do
        xmodmap -e "keycode ${spare[i]} = $symbol"
        i=$((i + 1))
    done
}

expect_in_tree() {  # expect_in_tree <application> <pattern> ...
    local application=$1 tree
    shift
    tree=$(reader tree "$application")
    for pattern in "$@"; do
        grep -Eq -- "$pattern" <<<"$tree" || fail "the tree of $application lacks /$pattern/:"$'\n'"$tree"
    done
}

run_game() {
    start_program "$program" Zahlenraten
    expect_in_tree numberguess \
        "^application 'numberguess'" \
        "^  frame 'Zahlenraten'" \
        "^    entry 'Deine Zahl' \[enabled showing focusable editable\] text='' caret=0" \
        "^    push button 'OK' \[enabled showing focusable\]" \
        "^    push button 'Speichern!' \[enabled showing focusable\]"
    # Hidden buttons are not read.
    ! reader tree numberguess | grep -q "Beenden" || fail "a hidden button is in the tree"

    reader focus numberguess entry 'Deine Zahl'
    reader wait numberguess entry 'Deine Zahl' 'focused'
    xdotool type 42
    reader wait numberguess entry 'Deine Zahl' "text='42' caret=2"
    xdotool key Return
    reader announced numberguess "42 ist (zu klein|zu hoch|richtig)! \| Punkte:(11|20) \| Level:1"
    # A reader that speaks the notification as it shows hears the verdict,
    # not only the last line announced with it.
    expect_in_tree numberguess "^    notification '42 ist (zu klein|zu hoch|richtig)!"

    # Played on to the solved level by ear alone: each guess halves the range
    # the spoken verdict leaves (the secret lies in 1..200, 12 points).
    local low=1 high=200 guess=42 verdict
    for _ in $(seq 1 12); do
        verdict=$(reader announced numberguess "$guess ist [a-z ]+!" | grep -oE "$guess ist [a-z ]+!" | tail -n 1)
        echo "heard: $verdict"
        case $verdict in
            *"zu klein!") low=$((guess + 1)) ;;
            *"zu hoch!") high=$((guess - 1)) ;;
            *"richtig!") break ;;
            *) fail "no verdict for $guess: '$verdict'" ;;
        esac
        ((low <= high)) || fail "the verdicts contradict each other (low $low, high $high)"
        guess=$(((low + high) / 2))
        reader focus numberguess entry 'Deine Zahl' >/dev/null
        reader wait numberguess entry 'Deine Zahl' "focused.*text='' caret=0" >/dev/null
        xdotool type "$guess"
        xdotool key Return
    done
    [[ $verdict == *"richtig!" ]] || fail "the level was not solved by the verdicts read"
    expect_in_tree numberguess "^    push button 'N.chstes Level -->' \[enabled showing focusable\]"

    reader press numberguess 'push button' 'Speichern!'
    reader wait numberguess 'push button' 'Speichern!' "\[showing\]"
    [[ -s $work/Savefile.sav ]] || fail "the save button's action wrote no save file"
}

run_gallery() {
    start_program "$program" rgui-Galerie
    expect_in_tree rgui-gallery \
        "^  frame 'rgui-Galerie'" \
        "^    push button 'Klick mich' \[enabled showing focusable\]" \
        "^    push button 'Gedrückt' \[enabled showing focusable pressed\]" \
        "^    push button 'Gesperrt' \[showing\]" \
        "^    entry 'Text field'" \
        "^    toggle button 'Ton aus' \[enabled showing focusable\]" \
        "^    check box 'Fett'" \
        "^    menu bar ''" \
        "^      menu 'Seite'" \
        "^        check menu item 'Knöpfe und Felder' \[enabled focusable checked\]" \
        "^        separator ''" \
        "^      menu 'Hilfe' \[showing\]"

    # Typing: the one character typed, then deleted, not the whole text.
    reader focus rgui-gallery entry 'Text field' >/dev/null
    reader wait rgui-gallery entry 'Text field' 'focused' >/dev/null
    listen rgui-gallery "^object:text-changed:insert entry 'Text field' [0-9]+ 1 'x'$" \
        "^object:text-changed:delete entry 'Text field' [0-9]+ 1 'x'$"
    xdotool type x
    xdotool key BackSpace
    heard "a character typed and deleted"
    ! grep -E "text-changed:(insert|delete) entry 'Text field' [0-9]+ ([02-9]|[1-9][0-9]+) " "$events" \
        || fail "more than the one character was reported changed:"$'\n'"$(cat "$events")"

    # The keys in the menu: each lit item has the focus, then the field again.
    listen rgui-gallery "^object:state-changed:focused check menu item 'Knöpfe und Felder' 1" \
        "^object:state-changed:focused menu item 'Pfeile, Regler, Leisten' 1" \
        "^object:state-changed:focused entry 'Text field' 1"
    xdotool key F10
    xdotool key Down
    xdotool key Escape
    heard "the focus moving through the menu and back"

    # The message box: read as an alert, heard as it opens, its first button
    # focused; Escape closes it.
    listen rgui-gallery "^object:state-changed:focused push button 'OK' 1"
    reader press rgui-gallery 'menu item' 'Meldung zeigen'
    heard "the message box's focused button"
    reader announced rgui-gallery "Meldung \| Eine Meldung nimmt die Eingabe, bis ein Knopf gewählt ist\."
    expect_in_tree rgui-gallery \
        "^    alert 'Meldung' \[enabled showing\] description='Eine Meldung nimmt die Eingabe, \| bis ein Knopf gewählt ist\.'$" \
        "^      label 'Meldung'" \
        "^      label 'Eine Meldung nimmt die Eingabe, \| bis ein Knopf gewählt ist\.'" \
        "^      push button 'OK' \[enabled showing focused focusable\]" \
        "^      push button 'Abbrechen' \[enabled showing focusable\]"
    xdotool key Escape
    reader wait rgui-gallery 'push button' 'Klick mich' 'showing' >/dev/null
    ! reader tree rgui-gallery | grep -q "^    alert" || fail "the closed message box is still read"

    reader press rgui-gallery 'push button' 'Klick mich'
    reader announced rgui-gallery "Clicks: 1"
    reader press rgui-gallery 'check box' 'Kursiv'
    reader wait rgui-gallery 'check box' 'Kursiv' "\[enabled showing focusable checked\]"

    reader press rgui-gallery 'menu item' 'Pfeile, Regler, Leisten'
    reader wait rgui-gallery slider 'Slider, 0 to 100' "value="
    reader set rgui-gallery slider 'Slider, 0 to 100' 73
    reader wait rgui-gallery slider 'Slider, 0 to 100' "value=73 min=0 max=100"
    expect_in_tree rgui-gallery \
        "^    push button 'Step down'" \
        "^    scroll bar 'Scroll bar, 1 to 100, page 10' \[enabled showing focusable\] value=[0-9]+ min=1 max=91" \
        "^    slider 'Vertical slider'"

    # The drop-down: a combo box named by its label, the chosen entry its
    # text, holding its list of entries; Alt+Down opens it, Down and Enter
    # choose. The spin box: a spin button with its value and bounds, stepped
    # and typed into with the keys, and set by the reader within its bounds.
    reader press rgui-gallery 'menu item' 'Auswahl'
    reader wait rgui-gallery 'combo box' 'Kategorie:' "text='Freunde'" >/dev/null
    expect_in_tree rgui-gallery \
        "^    combo box 'Kategorie:' \[enabled showing focusable\] text='Freunde'" \
        "^      list 'Kategorie:' \[enabled\]" \
        "^        list item 'Familie' \[enabled\]" \
        "^        list item 'Freunde' \[enabled selected\]" \
        "^    combo box 'Monat:' \[enabled showing focusable\] text='März'" \
        "^    spin button 'Anzahl:' \[enabled showing focusable\] value=7 min=0 max=99" \
        "^    spin button 'Temperatur:' \[enabled showing focusable\] value=20 min=-20 max=40"
    reader focus rgui-gallery 'combo box' 'Kategorie:' >/dev/null
    reader wait rgui-gallery 'combo box' 'Kategorie:' 'focused' >/dev/null
    xdotool key alt+Down
    reader wait rgui-gallery 'combo box' 'Kategorie:' '\[enabled showing focused focusable expanded\]' >/dev/null
    reader wait rgui-gallery 'list' 'Kategorie:' '\[enabled showing\]' >/dev/null
    xdotool key Down Return
    reader wait rgui-gallery 'combo box' 'Kategorie:' "focusable\] text='Arbeit'" >/dev/null
    xdotool key v
    reader wait rgui-gallery 'combo box' 'Kategorie:' "text='Verein'" >/dev/null

    reader focus rgui-gallery 'spin button' 'Anzahl:' >/dev/null
    reader wait rgui-gallery 'spin button' 'Anzahl:' 'focused' >/dev/null
    xdotool key Up Up
    reader wait rgui-gallery 'spin button' 'Anzahl:' "value=9 " >/dev/null
    xdotool key BackSpace 4 2 Return
    reader wait rgui-gallery 'spin button' 'Anzahl:' "value=42 " >/dev/null
    reader set rgui-gallery 'spin button' 'Anzahl:' 120
    reader wait rgui-gallery 'spin button' 'Anzahl:' "value=99 min=0 max=99" >/dev/null
}

run_probe() {
    start_program "$program" Leseprobe
    expect_in_tree reader_probe \
        "^    entry 'Probe' .* text='Hallo Welt. Zweiter Satz!' caret=0" \
        "^        menu item 'Eins'" \
        "^        separator ''"

    # Characters of any script typed into a field: its name and text read
    # exactly, the insertion heard at its offset in characters, the caret
    # counted in characters.
    local field='Zeichen ж€'
    give_keys lstroke oslash EuroSign Cyrillic_zhe Greek_lambda
    reader focus reader_probe entry "$field" >/dev/null
    reader wait reader_probe entry "$field" 'focused' >/dev/null
    listen reader_probe "^object:text-changed:insert entry '$field' 8 1 'λ'$"
    xdotool key lstroke space oslash space EuroSign space Cyrillic_zhe space Greek_lambda
    heard "the last character typed, at its offset in characters"
    reader wait reader_probe entry "$field" "text='ł ø € ж λ' caret=9\$"
    xdotool key Left Left
    reader wait reader_probe entry "$field" "text='ł ø € ж λ' caret=7\$"
    [[ $(sed -n 1p <<<"$(reader pieces reader_probe entry "$field" 4)") == "'€' 4 5" ]] \
        || fail "the character at offset 4 is not the euro sign"

    local pieces
    pieces=$(reader pieces reader_probe entry Probe 14)
    [[ $pieces == "'e' 14 15"$'\n'"'Zweiter' 12 19"$'\n'"'Zweiter Satz!' 12 25"$'\n'"'Hallo Welt. Zweiter Satz!' 0 25" ]] \
        || fail "the text at offset 14 by character, word, sentence, line:"$'\n'"$pieces"
    pieces=$(reader pieces reader_probe entry Probe 11)
    [[ $(sed -n 2p <<<"$pieces") == "'Welt' 6 10" ]] || fail "between words, the word before:"$'\n'"$pieces"
    [[ $(sed -n 1p <<<"$(reader pieces reader_probe entry Probe 25)") == "'' 25 25" ]] \
        || fail "the end of the text is no character"

    # Over the whole text and beyond, the field's rectangle, at once.
    local extents node
    extents=$(reader extents reader_probe entry Probe)
    node=$(sed -n 's/^node //p' <<<"$extents")
    for what in text longest first; do
        [[ $(sed -n "s/^$what //p" <<<"$extents") == "$node" ]] || fail "the $what extents are not the field's:"$'\n'"$extents"
    done
    [[ $(sed -n 's/^beyond //p' <<<"$extents") == "0 0 0 0" ]] || fail "a character beyond the text has extents:"$'\n'"$extents"

    reader refused reader_probe entry Probe
    ! grep -E "CRITICAL|WARNING" "$err" || fail "offsets out of bounds were complained about"

    # Every action reported done is done, once.
    local taken
    taken=$(reader flood reader_probe 'push button' Klick 1000)
    echo "actions taken: $taken of 1000"
    [[ $taken =~ ^[0-9]+$ ]] && ((taken >= 1)) || fail "no action taken: '$taken'"
    reader announced reader_probe "Klicks: $taken\$" >/dev/null
    reader press reader_probe 'push button' Klick >/dev/null
    reader announced reader_probe "Klicks: $((taken + 1))\$" >/dev/null

    reader malformed reader_probe slider Regler

    reader press reader_probe 'push button' Weiter
    local replacement=$'\xEF\xBF\xBD'  # U+FFFD
    expect_in_tree reader_probe \
        "^        menu item 'Zwei'" \
        "^        check menu item 'Gitter'" \
        "^    push button 'Weiter $replacement$replacement'"
    ! reader tree reader_probe | grep -q "separator" || fail "the separator is still read"
    local log name
    log=$(reader announced reader_probe "Zeile 10000\$")
    log=${log// | /$'\n'}
    ((${#log} <= 4096)) || fail "the announcements hold ${#log} bytes"
    name=$(reader tree reader_probe | sed -n "s/^    notification '\(Zeile [0-9]* .*Zeile 10000\)' \[.*/\1/p")
    [[ -n $name ]] || fail "the notification is not named by the newest lines"
    ((${#name} <= 4096)) || fail "the notification's name holds ${#name} bytes"
    kill -0 "$pid" 2>/dev/null || fail "the program died"

    # Closed while readers keep asking: the program ends, and without a
    # complaint (the sanitizers' included).
    local askers=()
    for _ in 1 2 3; do
        reader refused reader_probe entry Probe >/dev/null 2>&1 &
        askers+=($!)
    done
    "$send_close" "$window" || fail "send_close failed"
    local deadline=$((SECONDS + 60))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program did not end after its window was closed"
        sleep 0.2
    done
    wait "$pid" || fail "the program ended with status $?"
    pid=''
    kill "${askers[@]}" 2>/dev/null
    wait
}

mode=${1:-}
shift || true
case $mode in
    game | gallery | probe)
        for tool in dbus-run-session dbus-send xvfb-run Xvfb xauth xdotool /usr/bin/python3; do
            command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh test)"
        done
        /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing for /usr/bin/python3 (tools/install-deps.sh test)"
        # The accessibility bus puts its socket in the runtime directory
        # (else under ~/.cache, shared by every session of the user): a
        # private one, so that no other run can take it away mid-test.
        runtime=$(mktemp -d) || fail "no private runtime directory"
        export XDG_RUNTIME_DIR=$runtime
        dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1280x24 -nolisten tcp" \
            bash "$0" "inside-$mode" "$@"
        exit $?
        ;;
    inside-game | inside-gallery | inside-probe)
        program=$1
        reader_script=$2
        send_close=${3:-}
        wait_for_accessibility_bus
        "run_${mode#inside-}"
        echo "PASS"
        ;;
    *) fail "usage: $0 game|gallery|probe <program> <reader.py>" ;;
esac
