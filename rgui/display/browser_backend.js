// The page side of the browser backend (browser_backend.cpp): the canvas the
// picture is shown on, and the page's pointer, wheel, keyboard and paste
// events, queued until the program polls. The page provides <main id="picture"> with a
// <canvas id="screen"> inside, and a <textarea id="typing"> that holds the
// keyboard focus so typed text arrives however it is entered.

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
    // a button, a key or the wheel ends an ordinary pause, any event a wait
    // for input.
    ends: function (mode, event) {
      if (mode === 2) return true;
      return mode === 1 && (event.kind === 2 || event.kind === 3 || event.kind === 5 || event.kind === 6 ||
                             event.kind === 8);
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
    queueText: function (text) {
      // In pieces that fit the program's buffer whatever their bytes.
      var characters = Array.from(text);
      for (var i = 0; i < characters.length; i += 32)
        rguiPage.queue({kind: 5, text: characters.slice(i, i + 32).join('')});
    },
    // Mouse, touch and pen alike: a finger or pen on the glass is the left
    // button held. Only the first finger counts. Every change of the held
    // buttons is queued where it happened, a move otherwise.
    onPointer: function (event) {
      if (!event.isPrimary) return;
      var point = rguiPage.areaPoint(event);
      var held = event.type === 'pointercancel' ? 0 : event.buttons & 7;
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
    // Pasted text arrives as typed keys; the program takes what it can show.
    onPaste: function (event) {
      var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      if (text) rguiPage.queueText(text);
      event.preventDefault();
    },
    onKeyDown: function (event) {
      if (event.isComposing || event.key === 'Process' || event.key === 'Dead' || event.key === 'Unidentified') return;
      // Alt pressed and let go with no other key between is F10.
      if (!event.repeat) rguiPage.altAlone = event.key === 'Alt';
      // The browser's own shortcuts stay the browser's (AltGr is Ctrl+Alt on some systems).
      if ((event.ctrlKey && !event.altKey) || event.metaKey) return;
      if (Array.from(event.key).length === 1) {
        rguiPage.queueText(event.key);
      } else {
        // Tab and Shift+Tab stay the program's: the page's focus does not move.
        rguiPage.queue({kind: 6, text: event.key === 'Tab' && event.shiftKey ? 'BackTab' : event.key});
        // Full screen and the developer tools stay reachable.
        if (event.key === 'F11' || event.key === 'F12') return;
      }
      event.preventDefault();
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
    // A mouse or pen leaving the page. A lifted finger stays where it was
    // lifted, as a mouse does after a click.
    rguiPage.listen(document.documentElement, 'pointerleave', function (event) {
      if (event.isPrimary && event.pointerType !== 'touch') rguiPage.queue({kind: 4});
    });
    rguiPage.listen(window, 'contextmenu', function (event) { event.preventDefault(); });
    rguiPage.listen(window, 'keydown', rguiPage.onKeyDown, true);
    rguiPage.listen(window, 'keyup', rguiPage.onKeyUp, true);
    rguiPage.listen(window, 'resize', function () { rguiPage.queue({kind: 7}); });
    if (rguiPage.typing) {
      rguiPage.listen(rguiPage.typing, 'input', rguiPage.onInput);
      rguiPage.listen(rguiPage.typing, 'compositionend', rguiPage.onCompositionEnd);
      rguiPage.listen(window, 'focus', function () { rguiPage.typing.focus(); });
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
    if (rguiPage.area) rguiPage.area.hidden = true;
    var ended = document.getElementById('ended');
    if (ended) ended.hidden = false;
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
    style.imageRendering = smooth ? 'auto' : '';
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
    if (event.text) stringToUTF8(event.text, text, textCapacity);
    return event.kind;
  },

  // The program's name for its window becomes the page's title.
  rgui_page_set_title: function (utf8Title) {
    document.title = UTF8ToString(utf8Title);
  },
});
