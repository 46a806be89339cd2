// The page side of the browser backend (browser_backend.cpp): the canvas the
// picture is shown on, and the page's pointer, wheel, keyboard and paste
// events, queued until the program polls. The page provides <main id="picture"> with a
// <canvas id="screen"> inside, and a <textarea id="typing"> that holds the
// keyboard focus so typed text arrives however it is entered.
//
// The user's wish for the page's colours (dark, more contrast, forced
// colours with their system colours) comes from the page's media queries,
// whose changes reach the program as events too.
//
// The font's glyphs beyond code page 437 lie beside the page in glyphs/, a
// file for each block of 256 code points, fetched when the program first
// asks for one; a file that arrives is an event that hands its bytes to the
// program. A file that cannot be had is asked for once only: its characters
// stay boxes.
//
// For screen readers the page mirrors the program's description of the
// screen (accessibility.hpp) as elements with ARIA roles, names, states and
// values in <div id="access">, laid exactly over the canvas and drawn fully
// transparent, and speaks announcements through the live region
// <div id="said">. The mirrored element of the program's focused widget
// holds the keyboard focus (the keys still go to the program, as they do
// from the text area); a click on a mirrored element, which is what a
// reader does to activate it (mouse clicks pass through them to the
// canvas), presses the widget.

mergeInto(LibraryManager.library, {
  $rguiPage: {
    canvas: null,
    context: null,
    area: null,
    typing: null,
    events: [],
    removers: [],
    // Far more than arrive between two polls; only bounds memory when a
    // program stops polling.
    maxEvents: 8192,

    // The program's pause in progress (rgui_page_wait), if any.
    waiter: null,

    queue: function (event) {
      if (rguiPage.events.length < rguiPage.maxEvents) rguiPage.events.push(event);
      var waiter = rguiPage.waiter;
      // After this handler is done with the event, not in the middle of it.
      if (waiter && rguiPage.ends(waiter.mode, event)) Promise.resolve().then(waiter.finish);
    },
    // Whether an event ends a pause of the given mode (see rgui_page_wait):
    // a button, a key, the wheel, a reader's action or a change of the
    // user's colours ends an ordinary pause, any event a wait for input.
    ends: function (mode, event) {
      if (mode === 2) return true;
      return mode === 1 && (event.kind === 2 || event.kind === 3 || event.kind === 5 || event.kind === 6 ||
                             event.kind === 8 || event.kind === 9 || event.kind === 10 || event.kind === 11 ||
                             event.kind === 12);
    },
    listen: function (target, type, handler, options) {
      target.addEventListener(type, handler, options);
      rguiPage.removers.push(function () {
        target.removeEventListener(type, handler, options);
      });
    },
    // Device pixels of the picture area, where the layout is worked out.
    areaPoint: function (event) {
      var rect = rguiPage.area.getBoundingClientRect();
      var density = window.devicePixelRatio || 1;
      return [Math.floor((event.clientX - rect.left) * density), Math.floor((event.clientY - rect.top) * density)];
    },
    // The buttons held as the program knows them: left 1, right 2, middle 4,
    // the bits of PointerEvent.buttons.
    buttons: 0,
    // Wheel movement not yet a whole step, right and down.
    wheelRest: [0, 0],
    altAlone: false,
    // Typed text as the program takes it: composed (NFC), so that a letter
    // and its accent arrive as the one character where there is one.
    queueText: function (text) {
      // In pieces that fit the program's buffer whatever their bytes.
      var characters = Array.from(rguiPage.composed(text));
      for (var i = 0; i < characters.length; i += 32)
        rguiPage.queue({kind: 5, text: characters.slice(i, i + 32).join('')});
    },
    // Mouse, touch and pen alike: a finger or pen on the glass is the left
    // button held. Only the first finger counts. Every change of the held
    // buttons is queued where it happened, a move otherwise. A cancelled
    // pointer (the browser took the touch for a gesture) lets go off the
    // picture, so the press ends without a click.
    onPointer: function (event) {
      if (!event.isPrimary) return;
      var cancelled = event.type === 'pointercancel';
      var point = cancelled ? [-1, -1] : rguiPage.areaPoint(event);
      var held = cancelled ? 0 : event.buttons & 7;
      var changed = held ^ rguiPage.buttons;
      rguiPage.buttons = held;
      if (changed === 0) {
        rguiPage.queue({kind: 1, x: point[0], y: point[1]});
        return;
      }
      [1, 2, 4].forEach(function (bit) {
        if (changed & bit) rguiPage.queue({kind: held & bit ? 2 : 3, x: point[0], y: point[1], button: bit});
      });
    },
    // Keeps the keyboard focus where typing arrives.
    onMouseDown: function (event) {
      event.preventDefault();
    },
    // One step per notch of a mouse wheel (50 pixels or more, 3 lines, a
    // page); a touchpad's small movements add up to steps. Shift turns the
    // vertical wheel sideways. Ctrl with the wheel (and a touchpad's pinch)
    // stays the browser's zoom.
    onWheel: function (event) {
      if (event.ctrlKey) return;
      event.preventDefault();
      var perStep = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 50;
      var right = event.deltaX;
      var down = event.deltaY;
      if (event.shiftKey && right === 0) {
        right = down;
        down = 0;
      }
      var rest = rguiPage.wheelRest;
      var steps = [0, 0];
      [right, down].forEach(function (delta, i) {
        // Turning back starts afresh.
        if (delta * rest[i] < 0) rest[i] = 0;
        rest[i] += delta / perStep;
        steps[i] = Math.trunc(rest[i]);
        rest[i] -= steps[i];
      });
      if (steps[0] !== 0 || steps[1] !== 0) rguiPage.queue({kind: 8, x: steps[0], y: steps[1]});
    },
    // Pasted text arrives whole, as one event; the program cuts it to what
    // its text field can still hold and takes it as one run of typed keys.
    // Beyond a million characters nothing is read.
    maxPaste: 1 << 20,
    onPaste: function (event) {
      var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      if (text) rguiPage.queue({kind: 10, text: rguiPage.composed(text.slice(0, rguiPage.maxPaste))});
      event.preventDefault();
    },
    composed: function (text) {
      return rguiPage.wellFormed(text).normalize('NFC');
    },
    // Half of a surrogate pair on its own is no character: U+FFFD stands in
    // for it, and the character after it stays (turned into UTF-8, the half
    // would take that character with it).
    wellFormed: function (text) {
      return text.replace(/[\uD800-\uDBFF][\uDC00-\uDFFF]|[\uD800-\uDFFF]/g, function (unit) {
        return unit.length === 2 ? unit : '\uFFFD';
      });
    },
    // Copying and cutting while the program has the focus: the selection of
    // its focused text goes on the clipboard, and the program gets the key
    // (Ctrl+C, Ctrl+X), so that it cuts. Anything else, a text the user selected on the
    // page around the program, is copied as the browser copies it.
    onCopy: function (event) {
      if (!rguiPage.ownsFocus() || !event.clipboardData) return;
      var onPage = window.getSelection ? window.getSelection() : null;
      if (onPage && !onPage.isCollapsed && !(rguiPage.access && rguiPage.access.contains(onPage.anchorNode))) return;
      var element = rguiPage.mirrored.get(rguiPage.focusId);
      var selected = element ? element.rguiSelected : '';
      if (!selected) return;
      event.clipboardData.setData('text/plain', selected);
      rguiPage.copied = selected;
      event.preventDefault();
      // The program copies as well (and cuts): its keys for it.
      rguiPage.queue({kind: 6, text: event.type === 'cut' ? 'Ctrl+x' : 'Ctrl+c'});
    },
    // What the last copy event put on the clipboard.
    copied: null,
    // The text of the paste rgui_page_next_event reported last.
    pasted: '',
    // Glyph files fetched and not yet taken, by block number.
    glyphFiles: {},
    onKeyDown: function (event) {
      if (event.isComposing || event.key === 'Process' || event.key === 'Dead' || event.key === 'Unidentified') return;
      // Alt pressed and let go with no other key between is F10.
      if (!event.repeat) rguiPage.altAlone = event.key === 'Alt';
      if (event.metaKey) return;
      var ctrl = event.ctrlKey && !event.altKey;  // AltGr is Ctrl+Alt on some systems
      var single = Array.from(event.key).length === 1;
      if (ctrl) {
        // Of the browser's own shortcuts, the program takes only those of
        // text editing; copy, cut and paste come as their clipboard events.
        var letter = single ? event.key.toLowerCase() : '';
        var named = rguiPage.modifiableKeys.indexOf(event.key) >= 0 || event.key === 'Backspace';
        if (rguiPage.ctrlLetters.indexOf(letter) < 0 && !named) return;
        rguiPage.queue({kind: 6, text: rguiPage.modifierNames(event) + (named ? event.key : letter)});
      } else if (single) {
        rguiPage.queueText(event.key);
      } else if (rguiPage.modifiableKeys.indexOf(event.key) >= 0 &&
                 (event.shiftKey || (event.altKey && (event.key === 'ArrowDown' || event.key === 'ArrowUp')))) {
        // Alt with the other arrows stays the browser's (back and forward).
        rguiPage.queue({kind: 6, text: rguiPage.modifierNames(event) + event.key});
      } else {
        // Tab and Shift+Tab stay the program's: the page's focus does not move.
        rguiPage.queue({kind: 6, text: event.key === 'Tab' && event.shiftKey ? 'BackTab' : event.key});
        // Full screen and the developer tools stay reachable.
        if (event.key === 'F11' || event.key === 'F12') return;
      }
      event.preventDefault();
    },
    // Keys that come with their Shift, Ctrl and Alt: the navigation keys.
    modifiableKeys: ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown',
                     'Insert', 'Delete'],
    // Ctrl with these letters is the program's: select all, undo and redo.
    ctrlLetters: ['a', 'y', 'z'],
    modifierNames: function (event) {
      return (event.shiftKey ? 'Shift+' : '') + (event.ctrlKey ? 'Ctrl+' : '') + (event.altKey ? 'Alt+' : '');
    },
    onKeyUp: function (event) {
      if (event.key === 'Alt' && rguiPage.altAlone) {
        rguiPage.queue({kind: 6, text: 'F10'});
        event.preventDefault();
      }
      rguiPage.altAlone = false;
    },
    // Text that comes without a key of its own: input methods, on-screen
    // keyboards, characters inserted by assistive tools.
    onInput: function (event) {
      if (event.inputType === 'insertText' && event.data) rguiPage.queueText(event.data);
      if (!event.isComposing) rguiPage.typing.value = '';
    },
    onCompositionEnd: function (event) {
      if (event.data) rguiPage.queueText(event.data);
      rguiPage.typing.value = '';
    },

    // --- The user's wish for the page's colours ---
    // The media queries that tell it; a change of any queues an event
    // (kind 11) that the program answers by reading them all again.
    colourQueries: ['(prefers-color-scheme: dark)', '(prefers-contrast: more)', '(forced-colors: active)'],
    // The colours forced colours put on the page, by their CSS system-colour
    // names, in the order of SystemColours (appearance.hpp).
    systemColours: ['Canvas', 'CanvasText', 'ButtonFace', 'ButtonText', 'Highlight', 'HighlightText', 'GrayText'],
    // An element of the page never shown, whose colour takes each system
    // colour in turn: its computed style tells the colour's value. Forced
    // colours would force its own colour too, unless told not to.
    colourProbe: null,
    systemColour: function (name) {
      var probe = rguiPage.colourProbe;
      if (!probe) {
        probe = document.createElement('span');
        probe.hidden = true;
        probe.style.setProperty('forced-color-adjust', 'none');
        document.body.appendChild(probe);
        rguiPage.colourProbe = probe;
      }
      probe.style.color = name;
      var parts = (getComputedStyle(probe).color.match(/[\d.]+/g) || []).map(Number);
      if (parts.length < 3) return 0xFF000000;
      var channel = function (value) { return Math.max(0, Math.min(255, Math.round(value))) >>> 0; };
      return (0xFF000000 | channel(parts[0]) << 16 | channel(parts[1]) << 8 | channel(parts[2])) >>> 0;
    },
    watchColours: function () {
      if (!window.matchMedia) return;
      rguiPage.colourQueries.forEach(function (query) {
        var list = window.matchMedia(query);
        var changed = function () { rguiPage.queue({kind: 11}); };
        if (list.addEventListener) {
          rguiPage.listen(list, 'change', changed);
        } else if (list.addListener) {
          list.addListener(changed);
          rguiPage.removers.push(function () { list.removeListener(changed); });
        }
      });
    },

    // --- The mirror for screen readers ---
    access: null,
    said: null,
    // Mirrored elements by node id, and the id of the program's focus.
    mirrored: new Map(),
    focusId: '0',
    // While the page itself moves the focus to follow the program's.
    following: false,
    // The roles the page treats on their own, as the description names them
    // (accessRoleName() in accessibility.cpp); each node also brings its ARIA role.
    textFieldRole: 'text field',
    toggleRole: 'toggle button',
    menuRole: 'menu',
    separatorRole: 'separator',
    labelRole: 'label',
    comboRole: 'combo box',
    pageTabRole: 'page tab',
    // The state bits (access:: in accessibility.hpp).
    enabledState: 1 << 0,
    focusableState: 1 << 2,
    checkableState: 1 << 5,
    checkedState: 1 << 6,
    selectableState: 1 << 7,
    selectedState: 1 << 8,
    editableState: 1 << 9,
    verticalState: 1 << 10,
    expandedState: 1 << 11,
    multiLineState: 1 << 13,
    // Each announcement a line of its own, so that the same text said twice
    // is spoken twice; only the latest few stay.
    keptAnnouncements: 3,

    // The element that should hold the keyboard focus: the program's focused
    // widget's mirror, or the text area.
    focusTarget: function () {
      var element = rguiPage.mirrored.get(rguiPage.focusId);
      return element && element.hasAttribute('tabindex') ? element : rguiPage.typing;
    },
    ownsFocus: function () {
      var active = document.activeElement;
      return !active || active === document.body || active === rguiPage.typing ||
             (rguiPage.access && rguiPage.access.contains(active));
    },
    followFocus: function () {
      var target = rguiPage.focusTarget();
      if (!target || document.activeElement === target || !rguiPage.ownsFocus()) return;
      rguiPage.following = true;
      target.focus({preventScroll: true});
      rguiPage.following = false;
    },
    setAttribute: function (element, name, value) {
      if (value === null) {
        if (element.hasAttribute(name)) element.removeAttribute(name);
      } else if (element.getAttribute(name) !== value) {
        element.setAttribute(name, value);
      }
    },
    // Position and size in picture pixels, scaled with the canvas (--scale
    // on the mirror is CSS pixels per picture pixel); a node's children are
    // placed within it, from its corner `origin`.
    place: function (element, rect, origin) {
      var names = ['left', 'top', 'width', 'height'];
      var from = [origin[0], origin[1], 0, 0];
      for (var i = 0; i < 4; ++i) {
        var value = 'calc(' + (rect[i] - from[i]) + 'px * var(--scale))';
        if (element.style[names[i]] !== value) element.style[names[i]] = value;
      }
    },
    // The element mirroring a node, made anew when the node's kind of
    // element changed, and brought up to date. The nodes come parsed from
    // the program's JSON, so their fields are read by quoted name: those the
    // page's minifier (Closure Compiler) leaves as they are.
    mirror: function (node, labels, describers, origin) {
      var multiLine = (node['states'] & rguiPage.multiLineState) !== 0;
      var tag = multiLine ? 'TEXTAREA' : node['role'] === rguiPage.textFieldRole ? 'INPUT' : 'DIV';
      var element = rguiPage.mirrored.get(node['id']);
      if (!element || element.tagName !== tag) {
        element = document.createElement(tag);
        element.id = 'rgui-access-' + node['id'];
        element.dataset['node'] = node['id'];
        if (tag === 'INPUT') element.type = 'text';
        if (tag !== 'DIV') {
          element.autocomplete = 'off';
          element.spellcheck = false;
        }
      }
      var states = node['states'];
      var has = function (bit) { return (states & bit) !== 0; };
      var set = function (name, value) { rguiPage.setAttribute(element, name, value); };
      set('role', !node['aria'] || tag !== 'DIV' ? null : node['aria']);
      set('aria-multiline', tag === 'TEXTAREA' ? 'true' : null);
      rguiPage.place(element, node['rect'], origin);
      var label = labels.get(node['id']);
      set('aria-labelledby', label ? label : null);
      set('aria-describedby', describers.get(node['id']) || null);
      set('aria-description', !describers.get(node['id']) && node['description'] ? node['description'] : null);
      if (node['role'] === rguiPage.labelRole || node['role'] === rguiPage.separatorRole) {
        set('aria-label', null);
      } else {
        set('aria-label', label || node['name'] === '' ? null : node['name']);
      }
      var ownText = node['role'] === rguiPage.labelRole ? node['name'] : '';
      if (tag === 'DIV' && !node['children'] && element.textContent !== ownText) element.textContent = ownText;
      set('tabindex', has(rguiPage.focusableState) ? '-1' : null);
      var plain = node['role'] === rguiPage.labelRole || node['role'] === rguiPage.separatorRole;
      set('aria-disabled', has(rguiPage.enabledState) || plain ? null : 'true');
      var checkable = has(rguiPage.checkableState);
      var checked = has(rguiPage.checkedState) ? 'true' : 'false';
      set('aria-pressed', checkable && node['role'] === rguiPage.toggleRole ? checked : null);
      set('aria-checked', checkable && node['role'] !== rguiPage.toggleRole ? checked : null);
      set('aria-selected', has(rguiPage.selectableState) ? (has(rguiPage.selectedState) ? 'true' : 'false') : null);
      // A page tab names its panel and controls it.
      set('aria-controls', node['role'] === rguiPage.pageTabRole && node['labelFor'] ? 'rgui-access-' + node['labelFor'] : null);
      var opens = node['role'] === rguiPage.menuRole || node['role'] === rguiPage.comboRole;
      set('aria-haspopup', node['role'] === rguiPage.menuRole ? 'menu' : node['role'] === rguiPage.comboRole ? 'listbox' : null);
      set('aria-expanded', opens ? (has(rguiPage.expandedState) ? 'true' : 'false') : null);
      var value = node['value'];
      set('aria-valuenow', value ? String(value[0]) : null);
      set('aria-valuemin', value ? String(value[1]) : null);
      set('aria-valuemax', value ? String(value[2]) : null);
      set('aria-orientation', value && has(rguiPage.verticalState) ? 'vertical' : null);
      if (tag !== 'DIV') {
        var text = node['text'] || '';
        element.rguiText = text;
        rguiPage.changeText(element, text);
        element.readOnly = !has(rguiPage.editableState);
        // The caret and the selection, counted in characters, as the input
        // counts: in UTF-16 units. The selection runs from its anchor to the
        // caret, which may lie at either end.
        var characters = Array.from(text);
        var units = function (count) { return characters.slice(0, Math.max(count || 0, 0)).join('').length; };
        var caret = units(node['cursor']);
        var selection = node['selection'] || [node['cursor'], node['cursor']];
        var start = units(selection[0]), end = units(selection[1]);
        var direction = start !== end && caret === start ? 'backward' : 'forward';
        element.rguiSelected = characters.slice(selection[0], selection[1]).join('');
        if (element.selectionStart !== start || element.selectionEnd !== end ||
            (start !== end && element.selectionDirection !== direction))
          element.setSelectionRange(start, end, direction);
      }
      return element;
    },
    // Replaces only the run of characters in which the field's text differs,
    // as a typed key or a deletion changes it, so that readers hear that
    // change and not the whole text again; never inside a surrogate pair.
    changeText: function (element, text) {
      var before = element.value;
      if (before === text) return;
      var shorter = Math.min(before.length, text.length);
      var isLow = function (unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
      var head = 0;
      while (head < shorter && before.charCodeAt(head) === text.charCodeAt(head)) ++head;
      if (head > 0 && (isLow(before.charCodeAt(head)) || isLow(text.charCodeAt(head)))) --head;
      var tail = 0;
      while (tail < shorter - head &&
             before.charCodeAt(before.length - 1 - tail) === text.charCodeAt(text.length - 1 - tail)) ++tail;
      if (tail > 0 && isLow(before.charCodeAt(before.length - tail))) --tail;
      element.setRangeText(text.slice(head, text.length - tail), head, before.length - tail, 'end');
    },
    // Brings the parent's children to the nodes' mirrors, in order, moving
    // and removing only what differs.
    mirrorChildren: function (parent, nodes, labels, describers, seen, origin) {
      var previous = null;
      nodes.forEach(function (node) {
        var element = rguiPage.mirror(node, labels, describers, origin);
        seen.set(node['id'], element);
        if (node['children']) {
          // A menu's items hang in a menu of their own inside its title.
          var holder = element;
          if (node['role'] === rguiPage.menuRole) {
            holder = element.firstElementChild;
            if (!holder) {
              holder = document.createElement('div');
              holder.setAttribute('role', 'menu');
              element.appendChild(holder);
            }
            rguiPage.setAttribute(holder, 'aria-label', node['name']);
          }
          rguiPage.mirrorChildren(holder, node['children'], labels, describers, seen, node['rect']);
        } else if (node['role'] === rguiPage.menuRole && element.firstElementChild) {
          element.textContent = '';
        }
        var next = previous ? previous.nextSibling : parent.firstChild;
        if (next !== element) parent.insertBefore(element, next);
        previous = element;
      });
      var stale = previous ? previous.nextSibling : parent.firstChild;
      while (stale) {
        var after = stale.nextSibling;
        parent.removeChild(stale);
        stale = after;
      }
    },
    showDescription: function (tree) {
      // Labels name or describe the nodes they are for.
      var labels = new Map();
      var describers = new Map();
      var findLabels = function (nodes) {
        nodes.forEach(function (node) {
          if (node['labelFor']) labels.set(node['labelFor'], 'rgui-access-' + node['id']);
          if (node['descriptionFor']) describers.set(node['descriptionFor'], 'rgui-access-' + node['id']);
          if (node['children']) findLabels(node['children']);
        });
      };
      findLabels(tree['nodes']);
      var seen = new Map();
      var hadFocus = rguiPage.access.contains(document.activeElement);
      rguiPage.mirrorChildren(rguiPage.access, tree['nodes'], labels, describers, seen, [0, 0]);
      rguiPage.mirrored = seen;
      rguiPage.focusId = tree['focus'];
      // The focused mirror was removed: the focus goes back to the text area.
      if (hadFocus && !rguiPage.access.contains(document.activeElement)) {
        rguiPage.following = true;
        rguiPage.typing && rguiPage.typing.focus({preventScroll: true});
        rguiPage.following = false;
      }
      rguiPage.followFocus();
    },
    // A reader's click on a mirrored element presses it; a text field is
    // only focused. Clicks of the mouse never land here (the mirror lets
    // them through to the canvas).
    onAccessClick: function (event) {
      var element = event.target.closest ? event.target.closest('[data-node]') : null;
      if (!element) return;
      event.preventDefault();
      var focus = element.tagName === 'INPUT' || element.tagName === 'TEXTAREA';
      rguiPage.queue({kind: 9, x: focus ? 2 : 0, text: element.dataset['node']});
    },
    // The reader moved the focus to a mirrored element.
    onAccessFocus: function (event) {
      if (rguiPage.following) return;
      var element = event.target;
      if (!element.dataset || !element.dataset['node'] || element.dataset['node'] === rguiPage.focusId) return;
      rguiPage.queue({kind: 9, x: 2, text: element.dataset['node']});
    },
    // Text typed into a mirrored text field without keys (an input method,
    // an assistive tool) goes to the program like any text; the field shows
    // what the program makes of it.
    onAccessInput: function (event) {
      var element = event.target;
      if (event.inputType === 'insertText' && event.data) rguiPage.queueText(event.data);
      if (!event.isComposing && element.rguiText !== undefined) element.value = element.rguiText;
    },
    onAccessCompositionEnd: function (event) {
      if (event.data) rguiPage.queueText(event.data);
      if (event.target.rguiText !== undefined) event.target.value = event.target.rguiText;
    },
    // The page's mirror and live region, made when the page lacks them.
    findOrMake: function (id, parent, attributes) {
      var element = document.getElementById(id);
      if (element) return element;
      element = document.createElement('div');
      element.id = id;
      Object.keys(attributes).forEach(function (name) { element.setAttribute(name, attributes[name]); });
      parent.appendChild(element);
      return element;
    },
  },

  rgui_page_access_tree__deps: ['$rguiPage'],
  rgui_page_access_tree: function (json) {
    if (!rguiPage.access) return;
    var tree;
    try {
      tree = JSON.parse(UTF8ToString(json));
    } catch (error) {
      return;
    }
    rguiPage.showDescription(tree);
  },

  rgui_page_announce__deps: ['$rguiPage'],
  rgui_page_announce: function (utf8Text) {
    var said = rguiPage.said;
    if (!said) return;
    var line = document.createElement('p');
    line.textContent = UTF8ToString(utf8Text);
    said.appendChild(line);
    while (said.childElementCount > rguiPage.keptAnnouncements) said.removeChild(said.firstElementChild);
  },

  rgui_page_open__deps: ['$rguiPage'],
  rgui_page_open: function (width, height) {
    var canvas = document.getElementById('screen');
    var area = document.getElementById('picture');
    var context = canvas && area && canvas.getContext ? canvas.getContext('2d', {alpha: false}) : null;
    if (!context) return 0;
    canvas.width = width;
    canvas.height = height;
    rguiPage.canvas = canvas;
    rguiPage.context = context;
    rguiPage.area = area;
    rguiPage.events = [];
    rguiPage.typing = document.getElementById('typing');
    // Opened again after a close: the picture comes back.
    area.hidden = false;
    var ended = document.getElementById('ended');
    if (ended) ended.hidden = true;
    rguiPage.buttons = 0;
    rguiPage.wheelRest = [0, 0];
    ['pointermove', 'pointerdown', 'pointerup', 'pointercancel'].forEach(function (type) {
      rguiPage.listen(window, type, rguiPage.onPointer);
    });
    rguiPage.listen(window, 'mousedown', rguiPage.onMouseDown);
    rguiPage.listen(window, 'wheel', rguiPage.onWheel, {passive: false});
    rguiPage.listen(window, 'paste', rguiPage.onPaste);
    rguiPage.listen(window, 'copy', rguiPage.onCopy);
    rguiPage.listen(window, 'cut', rguiPage.onCopy);
    // A mouse or pen leaving the page. A lifted finger stays where it was
    // lifted, as a mouse does after a click.
    rguiPage.listen(document.documentElement, 'pointerleave', function (event) {
      if (event.isPrimary && event.pointerType !== 'touch') rguiPage.queue({kind: 4});
    });
    rguiPage.listen(window, 'contextmenu', function (event) { event.preventDefault(); });
    rguiPage.listen(window, 'keydown', rguiPage.onKeyDown, true);
    rguiPage.listen(window, 'keyup', rguiPage.onKeyUp, true);
    rguiPage.listen(window, 'resize', function () { rguiPage.queue({kind: 7}); });
    rguiPage.watchColours();
    var access = rguiPage.findOrMake('access', area, {});
    rguiPage.access = access;
    rguiPage.said = rguiPage.findOrMake('said', document.body, {'aria-live': 'polite'});
    access.textContent = '';
    rguiPage.said.textContent = '';
    rguiPage.mirrored = new Map();
    rguiPage.focusId = '0';
    rguiPage.listen(access, 'click', rguiPage.onAccessClick);
    rguiPage.listen(access, 'focusin', rguiPage.onAccessFocus);
    rguiPage.listen(access, 'input', rguiPage.onAccessInput);
    rguiPage.listen(access, 'compositionend', rguiPage.onAccessCompositionEnd);
    if (rguiPage.typing) {
      rguiPage.listen(rguiPage.typing, 'input', rguiPage.onInput);
      rguiPage.listen(rguiPage.typing, 'compositionend', rguiPage.onCompositionEnd);
      rguiPage.listen(window, 'focus', function () { rguiPage.focusTarget().focus({preventScroll: true}); });
      rguiPage.typing.focus();
    }
    Module['rguiPresents'] = 0;
    return 1;
  },

  rgui_page_close__deps: ['$rguiPage'],
  rgui_page_close: function () {
    rguiPage.removers.forEach(function (remove) { remove(); });
    rguiPage.removers = [];
    rguiPage.events = [];
    // Nothing of the program is left for readers to find.
    if (rguiPage.access) rguiPage.access.textContent = '';
    rguiPage.mirrored = new Map();
    rguiPage.focusId = '0';
    if (rguiPage.area) rguiPage.area.hidden = true;
    var ended = document.getElementById('ended');
    if (ended) ended.hidden = false;
  },

  // What the user asks of the page's colours, into 10 values: dark, more
  // contrast and forced colours (1 or 0), then the seven system colours as
  // 0xAARRGGBB (SystemColours' order), read only while colours are forced.
  // The answer is also kept as Module.rguiAppearance, which tells when and
  // what the program read last.
  rgui_page_appearance__deps: ['$rguiPage'],
  rgui_page_appearance: function (values) {
    var asks = rguiPage.colourQueries.map(function (query) {
      return window.matchMedia && window.matchMedia(query).matches ? 1 : 0;
    });
    var colours = asks[2] ? rguiPage.systemColours.map(rguiPage.systemColour) : rguiPage.systemColours.map(function () { return 0; });
    asks.concat(colours).forEach(function (value, i) { HEAPU32[(values >> 2) + i] = value; });
    Module['rguiAppearance'] = {'dark': asks[0] === 1, 'moreContrast': asks[1] === 1, 'forced': asks[2] === 1, 'colours': colours};
  },

  rgui_page_area_width__deps: ['$rguiPage'],
  rgui_page_area_width: function () {
    return Math.floor(rguiPage.area.clientWidth * (window.devicePixelRatio || 1));
  },

  rgui_page_area_height__deps: ['$rguiPage'],
  rgui_page_area_height: function () {
    return Math.floor(rguiPage.area.clientHeight * (window.devicePixelRatio || 1));
  },

  // The picture's place and size in device pixels: whole picture pixels on
  // whole device pixels keep it sharp at any page zoom; a picture shrunk
  // below its size is smoothed instead.
  rgui_page_place_canvas__deps: ['$rguiPage'],
  rgui_page_place_canvas: function (x, y, width, height, smooth) {
    var density = window.devicePixelRatio || 1;
    var style = rguiPage.canvas.style;
    style.left = x / density + 'px';
    style.top = y / density + 'px';
    style.width = width / density + 'px';
    style.height = height / density + 'px';
    // By its CSS name: the minifier knows no imageRendering.
    if (smooth) style.setProperty('image-rendering', 'auto');
    else style.removeProperty('image-rendering');
    // The mirror for readers lies exactly over the picture.
    var access = rguiPage.access;
    if (access) {
      ['left', 'top', 'width', 'height'].forEach(function (name) { access.style[name] = style[name]; });
      access.style.setProperty('--scale', String(width / density / rguiPage.canvas.width));
    }
  },

  rgui_page_show__deps: ['$rguiPage'],
  rgui_page_show: function (rgba, width, height) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    rguiPage.context.putImageData(new ImageData(pixels, width, height), 0, 0);
    Module['rguiPresents']++;
  },

  // Hands the page its turn for `milliseconds`, then resumes the program
  // (asyncify). Mode 0 always waits that long; mode 1, an ordinary pause,
  // ends early for a button or a key; mode 2, a wait for input, ends for any
  // event. A pause that an event already waiting would end does not wait.
  rgui_page_wait__deps: ['$rguiPage', '$callUserCallback'],
  rgui_page_wait: function (milliseconds, mode) {
    Asyncify.handleSleep(function (wakeUp) {
      if (rguiPage.events.some(function (event) { return rguiPage.ends(mode, event); })) {
        wakeUp();
        return;
      }
      {{{ runtimeKeepalivePush() }}}
      var waiter = {mode: mode, done: false, timer: 0};
      waiter.finish = function () {
        if (waiter.done) return;
        waiter.done = true;
        clearTimeout(waiter.timer);
        if (rguiPage.waiter === waiter) rguiPage.waiter = null;
        {{{ runtimeKeepalivePop() }}}
        callUserCallback(wakeUp);
      };
      waiter.timer = setTimeout(waiter.finish, milliseconds);
      rguiPage.waiter = waiter;
    });
  },

  rgui_page_next_event__deps: ['$rguiPage'],
  rgui_page_next_event: function (values, text, textCapacity) {
    var event = rguiPage.events.shift();
    if (!event) return 0;
    HEAP32[values >> 2] = event.x || 0;
    HEAP32[(values >> 2) + 1] = event.y || 0;
    HEAP32[(values >> 2) + 2] = event.button || 0;
    if (event.kind === 10) {
      // Too long for the buffer: its length in UTF-8 bytes, and the text
      // itself from rgui_page_pasted_text.
      rguiPage.pasted = event.text;
      HEAP32[values >> 2] = lengthBytesUTF8(event.text);
    } else if (event.text) {
      stringToUTF8(event.text, text, textCapacity);
    }
    return event.kind;
  },

  rgui_page_pasted_text__deps: ['$rguiPage'],
  // The paste's bytes, and their count: a NUL among them is a character
  // like any other, not the end.
  rgui_page_pasted_text: function (text, textCapacity) {
    var written = stringToUTF8(rguiPage.pasted, text, textCapacity);
    rguiPage.pasted = '';
    return written;
  },

  // Starts fetching block `block`'s glyph file; it arrives as an event
  // (kind 12) with the block's number and the file's length. A failure is
  // told on the console, once.
  rgui_page_fetch_glyphs__deps: ['$rguiPage'],
  rgui_page_fetch_glyphs: function (block) {
    fetch('glyphs/' + (256 + block).toString(16).slice(1).toUpperCase() + '.glyphs').then(function (response) {
      if (!response.ok) throw response.status;
      return response.arrayBuffer();
    }).then(function (buffer) {
      rguiPage.glyphFiles[block] = new Uint8Array(buffer);
      rguiPage.queue({kind: 12, x: block, y: buffer.byteLength});
    }).catch(function (error) {
      console.warn('no glyphs ' + block, error);
    });
  },

  // Copies the fetched glyph file of block `block` into `bytes` (at most
  // `capacity` of them) and forgets it; the count copied, or -1 when there
  // is no such file. With no `bytes`, the program found the file damaged:
  // that is told on the console.
  rgui_page_fetched_glyphs__deps: ['$rguiPage'],
  rgui_page_fetched_glyphs: function (block, bytes, capacity) {
    if (!bytes) console.warn('damaged glyphs ' + block);
    var file = rguiPage.glyphFiles[block];
    delete rguiPage.glyphFiles[block];
    if (!file || !bytes) return -1;
    capacity = Math.min(file.length, capacity);
    HEAPU8.set(file.subarray(0, capacity), bytes);
    return capacity;
  },

  // The program's copy: the copy or cut event before it put the same text
  // on the clipboard already; else the browser's clipboard service takes it
  // where it allows (a secure page, shortly after a key or click).
  rgui_page_set_clipboard__deps: ['$rguiPage'],
  rgui_page_set_clipboard: function (utf8Text) {
    var text = UTF8ToString(utf8Text);
    if (rguiPage.copied === text) {
      rguiPage.copied = null;
      return;
    }
    rguiPage.copied = null;
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(function () {});
  },

  // The program's name for its window becomes the page's title.
  rgui_page_set_title: function (utf8Title) {
    document.title = UTF8ToString(utf8Title);
  },
});
