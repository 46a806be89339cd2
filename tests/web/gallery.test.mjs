// The gallery in a real browser: the page's layout, input from the pointer
// and the keyboard, pictures compared with the headless backend's, and a
// page that does nothing while nothing changes.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { differenceInRows, Height, openPage, Patience, Player, readerClick, Reference, siteDir, startBrowser, startServer,
         waitForAccessible, waitForPicture, Width } from './browser.mjs';

let server;
let origin;
let browser;

before(async () => {
  ({ server, origin } = await startServer());
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Where the gallery's widgets are, in picture pixels.
const ClickMeButton = [83, 57];
const TextField = [200, 129];
// The menu bar: the title "Seite", its items "Listen" and "Beenden".
const PageMenu = [24, 8];
const ValuesItem = [40, 51];
const ListsItem = [40, 71];
const CharactersItem = [40, 91];
// On the characters page: the rows of the scripts' lines and the field,
// which hold characters beyond code page 437.
const ScriptRows = [268, 360];
// On the values page: the middle of the horizontal slider's thumb (value 25).
const SliderThumb = [65, 107];
// On the lists page: the list box's rows.
const ListBoxRows = [60, 120];
const QuitItem = [40, 175];

// Opens the "Seite" menu, waits until the page shows it, and chooses an item.
async function choosePageItem(page, reference, player, item, name, options = {}) {
  await player.pressAndHold(...PageMenu);
  await waitForPicture(page, reference.picture(player), `${name}-menu-open`, options);
  await player.releaseAt(...item);
}

async function newGalleryPage(options = { viewport: { width: 1100, height: 900 } }) {
  const context = await browser.newContext(options);
  const page = await openPage(context, `${origin}/rgui-gallery/`);
  return { context, page };
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const area = document.getElementById('picture').getBoundingClientRect();
    return { x: canvas.x - area.x, y: canvas.y - area.y, width: canvas.width, height: canvas.height,
             areaWidth: area.width, areaHeight: area.height };
  });
}

test('clicks and typing reach the widgets as in the headless gallery', async () => {
  const { context, page } = await newGalleryPage();
  const reference = new Reference('gallery');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'gallery-start');
  // The page is named after the program until the program names its window.
  assert.equal(await page.title(), 'rgui-Galerie');

  await player.click(...ClickMeButton);
  await player.click(...ClickMeButton);
  await waitForPicture(page, reference.picture(player), 'gallery-clicked');

  // Keys, text without keys (as an input method gives it), German letters,
  // editing keys, and Enter, which copies the field below.
  await player.click(...TextField);
  await player.type('ab');
  await player.insert('äü');
  await player.type('öß');
  await player.press('Backspace');
  await player.press('ArrowLeft');
  await player.insert('Ä');
  await player.press('Enter');
  await waitForPicture(page, reference.picture(player), 'gallery-typed');

  // The menu bar: "Seite" → "Listen" turns to the page of the list box and
  // the list view.
  await choosePageItem(page, reference, player, ListsItem, 'gallery');
  await waitForPicture(page, reference.picture(player), 'gallery-lists');

  // The wheel scrolls the list box, two steps of three rows.
  await player.wheel(...ListBoxRows, 100);
  await waitForPicture(page, reference.picture(player), 'gallery-wheel');

  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a screen reader reads every kind on every page, and its clicks press them', async () => {
  const { context, page } = await newGalleryPage();
  const reference = new Reference('gallery');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'reader-start');
  await waitForAccessible(page, [
    { role: 'button', name: 'Klick mich' },
    { role: 'button', name: 'Gesperrt', properties: { disabled: true } },
    { role: 'textbox', value: 'Gr\u00f6\u00dfe' },
    { role: 'button', name: 'Ton aus', properties: { pressed: 'false' } },
    { role: 'button', name: 'Licht', properties: { pressed: 'true' } },
    { role: 'checkbox', name: 'Fett', properties: { checked: 'true' } },
    { role: 'checkbox', name: 'Kursiv', properties: { checked: 'false' } },
    { role: 'menubar' },
    { role: 'menuitem', name: 'Seite', properties: { hasPopup: 'menu', expanded: false } },
    { role: 'menuitem', name: 'Hilfe', properties: { disabled: true } },
    { role: 'menuitemcheckbox', name: 'Gesperrte zeigen', properties: { checked: 'true' } },
    { role: 'separator' },
  ]);

  // A reader's click on the mirrored button presses it as the mouse does,
  // and the count it draws is spoken.
  await readerClick(page, 'button', 'Klick mich');
  player.lines.push(`${ClickMeButton[0]} ${ClickMeButton[1]} 1`, `${ClickMeButton[0]} ${ClickMeButton[1]} 0`);
  await waitForPicture(page, reference.picture(player), 'reader-clicked');
  await waitForAccessible(page, [{ role: 'StaticText', name: 'Clicks: 1', properties: { live: 'polite' } }]);
  await readerClick(page, 'checkbox', 'Kursiv');
  await waitForAccessible(page, [{ role: 'checkbox', name: 'Kursiv', properties: { checked: 'true' } }]);

  // The other pages, chosen from the menu by the reader.
  await readerClick(page, 'menuitem', 'Pfeile, Regler, Leisten');
  await waitForAccessible(page, [
    { role: 'slider', properties: { valuemin: 0, valuemax: 100 } },
    { role: 'scrollbar' },
    { role: 'image', name: 'Sonne \u00fcber dem Meer', description: 'Ein Bild aus dem Speicher' },
    { role: 'button', name: 'Step up', description: 'Eins mehr' },
  ]);
  await readerClick(page, 'menuitem', 'Listen');
  await waitForAccessible(page, [{ role: 'listbox', name: 'List box' }, { role: 'option', name: 'B\u00e4r' }]);
  await readerClick(page, 'option', 'B\u00e4r');
  await waitForAccessible(page, [{ role: 'option', name: 'B\u00e4r', properties: { selected: true } }]);

  // The drop-down in the combobox pattern, holding its listbox; the spin box
  // a spinbutton with its bounds. A reader's click opens the drop-down, its
  // click on an option chooses it and closes the list.
  await readerClick(page, 'menuitem', 'Auswahl');
  await waitForAccessible(page, [
    { role: 'combobox', name: 'Kategorie:', properties: { hasPopup: 'listbox', expanded: false } },
    { role: 'listbox', name: 'Kategorie:' },
    { role: 'option', name: 'Freunde', properties: { selected: true } },
    { role: 'combobox', name: 'Monat:' },
    { role: 'spinbutton', name: 'Anzahl:', properties: { valuemin: 0, valuemax: 99 } },
    { role: 'spinbutton', name: 'Temperatur:', properties: { valuemin: -20, valuemax: 40 } },
  ]);
  await readerClick(page, 'combobox', 'Kategorie:');
  await waitForAccessible(page, [{ role: 'combobox', name: 'Kategorie:', properties: { expanded: true } }]);
  await readerClick(page, 'option', 'Arbeit');
  await waitForAccessible(page, [
    { role: 'combobox', name: 'Kategorie:', properties: { expanded: false } },
    { role: 'option', name: 'Arbeit', properties: { selected: true } },
  ]);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a reader reads radio buttons in their group, tabs with their panel and a progress bar, and chooses', async () => {
  const { context, page } = await newGalleryPage();
  await waitForAccessible(page, [{ role: 'button', name: 'Klick mich' }]);
  await readerClick(page, 'menuitem', 'Gruppen');
  await waitForAccessible(page, [
    { role: 'radiogroup', name: 'Kategorie:' },
    { role: 'radio', name: 'Familie', properties: { checked: 'false' } },
    { role: 'radio', name: 'Freunde', properties: { checked: 'true' } },
    { role: 'tablist', name: 'Adressbuch' },
    { role: 'tab', name: 'Adresse', properties: { selected: true } },
    { role: 'tab', name: 'Telefon', properties: { selected: false } },
    { role: 'tabpanel', name: 'Adresse' },
    { role: 'checkbox', name: 'Stra\u00dfe mit Hausnummer', properties: { checked: 'true' } },
    { role: 'progressbar', name: 'Fortschritt', value: 40, properties: { valuemin: 0, valuemax: 100 } },
  ]);
  // The shown tab controls the panel, which holds the page's widgets; the
  // radio buttons stand inside their group.
  const structure = await page.evaluate(() => {
    const mirrored = (role, name) => [...document.querySelectorAll('#access [data-node]')]
                                       .find((e) => e.getAttribute('role') === role && e.getAttribute('aria-label') === name);
    const tab = mirrored('tab', 'Adresse');
    const panel = document.getElementById(tab.getAttribute('aria-controls'));
    return {
      panelRole: panel?.getAttribute('role'),
      panelHoldsTheCheckBox: !!panel?.querySelector('[role="checkbox"]'),
      radioInGroup: mirrored('radio', 'Arbeit')?.parentElement?.getAttribute('role'),
    };
  });
  assert.deepEqual(structure, { panelRole: 'tabpanel', panelHoldsTheCheckBox: true, radioInGroup: 'radiogroup' });
  await readerClick(page, 'radio', 'Arbeit');
  await waitForAccessible(page, [{ role: 'radio', name: 'Arbeit', properties: { checked: 'true' } },
                                 { role: 'radio', name: 'Freunde', properties: { checked: 'false' } }]);
  await readerClick(page, 'tab', 'Telefon');
  const nodes = await waitForAccessible(page, [{ role: 'tab', name: 'Telefon', properties: { selected: true } },
                                               { role: 'tabpanel', name: 'Telefon' },
                                               { role: 'checkbox', name: 'Nur mobil' }]);
  assert.equal(nodes.some((node) => node.name === 'Stra\u00dfe mit Hausnummer'), false);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The notes of the text page, as the page mirrors them for readers.
async function mirroredNotes(page) {
  return page.evaluate(() => {
    const element = [...document.querySelectorAll('#access [data-node]')]
                        .find((e) => e.getAttribute('aria-label') === 'Notizen');
    return element && { tag: element.tagName, multiline: element.getAttribute('aria-multiline'),
                         value: element.value, selected: element.value.slice(element.selectionStart, element.selectionEnd) };
  });
}

async function waitForNotes(page, wanted) {
  const deadline = Date.now() + Patience;
  for (;;) {
    const notes = await mirroredNotes(page);
    if (notes && wanted(notes)) return notes;
    if (Date.now() > deadline) throw new Error(`the mirrored notes are ${JSON.stringify(notes)}`);
    await page.waitForTimeout(100);
  }
}

// The page's clipboard events, as the browser sends them for Ctrl+C and Ctrl+X.
async function clipboardEvent(page, type) {
  return page.evaluate((type) => {
    const data = new DataTransfer();
    document.dispatchEvent(new ClipboardEvent(type, { clipboardData: data, bubbles: true, cancelable: true }));
    return data.getData('text/plain');
  }, type);
}

test('the notes are a multi-line text box whose selection the page keeps; copy, cut and undo go through the page',
     async () => {
  const { context, page } = await newGalleryPage();
  await waitForAccessible(page, [{ role: 'button', name: 'Klick mich' }]);
  await readerClick(page, 'menuitem', 'Texte');
  const notes = await waitForNotes(page, (n) => n.value.startsWith('Einkaufen'));
  assert.deepEqual([notes.tag, notes.multiline], ['TEXTAREA', 'true']);
  const player = new Player(page);
  await player.click(100, 60);
  await page.keyboard.press('Control+Home');
  await page.keyboard.press('Shift+End');
  const firstLine = 'Einkaufen: Brot, K\u00e4se, \u00c4pfel.';
  await waitForNotes(page, (n) => n.selected === firstLine);
  assert.equal(await clipboardEvent(page, 'copy'), firstLine);
  assert.equal(await clipboardEvent(page, 'cut'), firstLine);
  await waitForNotes(page, (n) => n.value.startsWith('\nAnrufen'));
  await page.keyboard.press('Control+z');
  await waitForNotes(page, (n) => n.value.startsWith(firstLine + '\nAnrufen'));
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a reader follows the keys through a menu, reads the message box as an alert dialog, hears one character typed',
     async () => {
  const { context, page } = await newGalleryPage();
  await waitForAccessible(page, [{ role: 'button', name: 'Klick mich' }]);
  const player = new Player(page);

  // The item the keys light holds the focus while the menu is open.
  await player.press('F10');
  await waitForAccessible(page, [{ role: 'menuitemcheckbox', name: 'Kn\u00f6pfe und Felder', properties: { focused: true } }]);
  await player.press('ArrowDown');
  await waitForAccessible(page, [{ role: 'menuitem', name: 'Pfeile, Regler, Leisten', properties: { focused: true } }]);
  await player.press('Escape');

  // The message box: named by its title, described by its text, its first
  // button focused; Escape closes it.
  await readerClick(page, 'menuitem', 'Meldung zeigen');
  await waitForAccessible(page, [
    { role: 'alertdialog', name: 'Meldung', description: 'Eine Meldung nimmt die Eingabe, bis ein Knopf gew\u00e4hlt ist.' },
    { role: 'button', name: 'OK', properties: { focused: true } },
    { role: 'button', name: 'Abbrechen' },
  ]);
  await player.press('Escape');
  await waitForAccessible(page, [{ role: 'button', name: 'Klick mich' }]);

  // A typed character changes only itself in the field's mirror.
  await readerClick(page, 'textbox', 'Text field');
  await page.waitForFunction(() => document.activeElement?.tagName === 'INPUT', null, { timeout: Patience });
  await page.evaluate(() => {
    window.rangeChanges = [];
    const input = document.activeElement;
    const replace = input.setRangeText.bind(input);
    input.setRangeText = (...change) => {
      window.rangeChanges.push(change.slice(0, 3));
      replace(...change);
    };
  });
  await player.type('x');
  await page.waitForFunction(() => document.activeElement.value.includes('x'), null, { timeout: Patience });
  await player.press('Backspace');
  await waitForAccessible(page, [{ role: 'textbox', value: 'Gr\u00f6\u00dfe' }]);
  // Wherever the cursor stood: 'x' inserted there, then that one character removed.
  const changes = await page.evaluate(() => window.rangeChanges);
  assert.equal(changes.length, 2, JSON.stringify(changes));
  const [[typed, at, atEnd], [deleted, from, to]] = changes;
  assert.deepEqual([typed, atEnd - at, deleted, from, to - from], ['x', 0, '', at, 1]);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('touch drives the pointer: a tap opens a menu, a drag moves a slider; pasted text is typed', async () => {
  const { context, page } =
      await newGalleryPage({ viewport: { width: 1100, height: 900 }, hasTouch: true, isMobile: false });
  const reference = new Reference('gallery');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'touch-start');

  // A quick tap on the title opens the drop-down and leaves it open.
  await player.touch([PageMenu]);
  await waitForPicture(page, reference.picture(player), 'touch-menu-open');
  await player.touch([ValuesItem]);
  await waitForPicture(page, reference.picture(player), 'touch-values');

  // The finger drags the slider's thumb to the right.
  await player.touch([SliderThumb, [SliderThumb[0] + 40, SliderThumb[1]], [SliderThumb[0] + 100, SliderThumb[1] + 3]]);
  await waitForPicture(page, reference.picture(player), 'touch-dragged');
  assert.equal(await page.evaluate(() => window.scrollX + window.scrollY), 0, 'the page did not scroll');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('characters of any script typed, inserted and pasted reach the field, and a reader reads them exactly',
     async () => {
  const { context, page } = await newGalleryPage();
  const reference = new Reference('gallery');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'scripts-start');

  // Pressed on keys, given by an input method, pasted (a letter and its
  // accent apart, which arrive as the one composed character).
  await player.click(...TextField);
  await player.press('End');
  await player.type('\u0142 \u00f8');
  await player.insert(' \u20ac \u0436');
  await player.paste(' \u03bbe\u0301', ' \u03bb\u00e9');
  await waitForPicture(page, reference.picture(player), 'scripts-typed');

  // The field's mirror holds the text exactly, the caret after its last
  // character; two steps left put it two characters back.
  const typed = 'Gr\u00f6\u00dfe\u0142 \u00f8 \u20ac \u0436 \u03bb\u00e9';
  await waitForAccessible(page, [{ role: 'textbox', value: typed }]);
  const caret = () => page.evaluate(() => {
    const input = document.querySelector('#access input');
    return Array.from(input.value.slice(0, input.selectionStart)).length;
  });
  assert.equal(await caret(), Array.from(typed).length);
  await player.press('ArrowLeft');
  await player.press('ArrowLeft');
  await page.waitForFunction((length) => {
    const input = document.querySelector('#access input');
    return Array.from(input.value.slice(0, input.selectionStart)).length === length;
  }, Array.from(typed).length - 2, { timeout: Patience });
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a mouse click on a menu title without a pause opens it; pasted text arrives as typed keys', async () => {
  const { context, page } = await newGalleryPage();
  const reference = new Reference('gallery');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'tap-start');
  await player.click(...PageMenu);
  await waitForPicture(page, reference.picture(player), 'tap-menu-open');
  await player.click(...PageMenu);
  await waitForPicture(page, reference.picture(player), 'tap-menu-closed');

  // Line breaks are dropped; every character is kept, the euro sign too.
  await player.click(...TextField);
  await player.paste('Gr\u00fc\u00dfe\r\nzwei\u20ac x', 'Gr\u00fc\u00dfezwei\u20ac x');
  await waitForPicture(page, reference.picture(player), 'pasted');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the picture is shown sharp, at the largest whole factor that fits, centred', async () => {
  const cases = [
    { viewport: { width: 1100, height: 900 }, density: 1, scale: 2 },
    { viewport: { width: 1100, height: 700 }, density: 1, scale: 1 },  // the height limits the scale
    { viewport: { width: 800, height: 640 }, density: 2, scale: 3 },   // device pixels count
  ];
  for (const c of cases) {
    const { context, page } = await newGalleryPage({ viewport: c.viewport, deviceScaleFactor: c.density });
    await page.waitForFunction(() => window.Module && Module.rguiPresents > 0, null, { timeout: Patience });
    const box = await canvasBox(page);
    const what = `${c.viewport.width} x ${c.viewport.height} at density ${c.density}`;
    assert.equal(box.width * c.density, Width * c.scale, what);
    assert.equal(box.height * c.density, Height * c.scale, what);
    assert.ok(Math.abs(box.x - (box.areaWidth - box.width) / 2) <= 1 / c.density, `${what}: centred across`);
    assert.ok(Math.abs(box.y - (box.areaHeight - box.height) / 2) <= 1 / c.density, `${what}: centred down`);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering),
                 'pixelated', what);
    await context.close();
  }

  // A page smaller than the picture shows it whole, shrunk to fit and
  // smoothed, and clicks on it reach the widgets.
  {
    const { context, page } = await newGalleryPage({ viewport: { width: 400, height: 300 } });
    const reference = new Reference('gallery');
    const player = new Player(page);
    await waitForPicture(page, reference.picture(player), 'small-start');
    const box = await canvasBox(page);
    assert.ok(box.width <= box.areaWidth + 0.5 && box.height <= box.areaHeight + 0.5, 'the picture fits');
    assert.ok(Math.min(box.areaWidth - box.width, box.areaHeight - box.height) <= 1, 'it fills one side');
    assert.ok(Math.abs(box.width / box.height - Width / Height) < 0.01, 'in its own proportions');
    assert.ok(box.x >= 0 && box.y >= 0, 'nothing is cut off');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering),
                 'auto');
    await player.click(...ClickMeButton);
    await waitForPicture(page, reference.picture(player), 'small-clicked');
    await context.close();
  }

  // A page that changes its size shows the picture at the new factor.
  const { context, page } = await newGalleryPage();
  await page.waitForFunction(() => window.Module && Module.rguiPresents > 0, null, { timeout: Patience });
  await page.setViewportSize({ width: 1700, height: 1300 });
  await page.waitForFunction(
      () => document.getElementById('screen').getBoundingClientRect().width === 3 * 512, null, { timeout: Patience });
  await context.close();
});

test('nothing is drawn again while nothing changes, and the page is left when the program ends', async () => {
  const { context, page } = await newGalleryPage();
  const reference = new Reference('gallery');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'idle-start');

  // A pointer moving over the picture and time passing change no pixel.
  // (It stays below the menu bar, whose titles light up under it.)
  const [startX, startY] = await player.pagePoint(100, 200);
  await page.mouse.move(startX, startY);
  await page.waitForTimeout(100);
  const presents = await page.evaluate(() => Module.rguiPresents);
  const [x, y] = await player.pagePoint(300, 250);
  await page.mouse.move(x, y, { steps: 10 });
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => Module.rguiPresents), presents, 'no picture uploaded');

  await choosePageItem(page, reference, player, QuitItem, 'quit');
  await page.waitForSelector('#ended', { state: 'visible', timeout: Patience });
  assert.equal(await page.isHidden('#picture'), true);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The glyph files the page asked for, by name, each as often as it asked.
function glyphRequests(page) {
  const asked = [];
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname.match(/\/glyphs\/(.*)$/);
    if (name) asked.push(name[1]);
  });
  return asked;
}

test('the glyphs of every script arrive as the page first draws them, once each', async () => {
  const { context, page } = await newGalleryPage();
  const asked = glyphRequests(page);
  const reference = new Reference('gallery');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'glyphs-start');
  // The first page's texts are all code page 437: nothing is fetched.
  assert.deepEqual(asked, []);

  // The characters page: Latin, Greek, Cyrillic, CJK, Hangul, kana and
  // symbols, drawn as boxes until their blocks arrive, then as on the desktop.
  await choosePageItem(page, reference, player, CharactersItem, 'glyphs');
  await waitForPicture(page, reference.picture(player), 'glyphs-characters');
  for (const block of ['01', '03', '04', '20', '30', '4E', '67', 'C1', 'C6'])
    assert.ok(asked.includes(`${block}.glyphs`), `${block}.glyphs asked for: ${asked}`);
  assert.equal(new Set(asked).size, asked.length, `each block once: ${asked}`);

  // Turning to another page and back draws them at once, and fetches nothing more.
  const fetched = asked.length;
  await choosePageItem(page, reference, player, ListsItem, 'glyphs-lists');
  await choosePageItem(page, reference, player, CharactersItem, 'glyphs-again');
  await waitForPicture(page, reference.picture(player), 'glyphs-characters-again');
  assert.equal(asked.length, fetched);

  // With everything there, the page rests.
  await page.waitForTimeout(300);
  const presents = await page.evaluate(() => Module.rguiPresents);
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => Module.rguiPresents), presents, 'no picture uploaded');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('glyph files missing, damaged or foreign leave boxes, are asked for once, and the page goes on', async () => {
  const { context, page } = await newGalleryPage();
  const asked = glyphRequests(page);
  const fileOf = (name) => fs.readFileSync(path.join(siteDir, 'rgui-gallery', 'glyphs', name));
  await context.route('**/glyphs/*', (route) => {
    const name = new URL(route.request().url()).pathname.split('/').pop();
    const answers = {
      '03.glyphs': { body: fileOf('03.glyphs').subarray(0, 1000) },  // cut short
      '04.glyphs': { body: fileOf('03.glyphs') },                    // another block's
      '20.glyphs': { body: Buffer.alloc(9000, 0xff) },               // larger than any block
      '4E.glyphs': { body: Buffer.concat([fileOf('4E.glyphs'), Buffer.from([0])]) },  // a byte more
    };
    return route.fulfill(answers[name] || { status: 404 });
  });
  const reference = new Reference('gallery');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'broken-glyphs-start');
  await choosePageItem(page, reference, player, CharactersItem, 'broken-glyphs');
  // Everything but the scripts' rows as on the desktop; in those, boxes
  // where the desktop has glyphs.
  await waitForPicture(page, reference.picture(player), 'broken-glyphs-characters', { except: ScriptRows });
  assert.notEqual(await differenceInRows(page, reference.picture(player), ...ScriptRows), '', 'boxes, not glyphs');

  // The page still answers: back on the lists page it shows what the
  // desktop does, and nothing was asked for twice.
  await choosePageItem(page, reference, player, ListsItem, 'broken-glyphs-lists', { except: ScriptRows });
  await waitForPicture(page, reference.picture(player), 'broken-glyphs-lists');
  assert.ok(asked.length >= 9, `the blocks were asked for: ${asked}`);
  assert.equal(new Set(asked).size, asked.length, `each block once: ${asked}`);
  assert.deepEqual(page.problems.filter((problem) => !/404/.test(problem)), []);
  await context.close();
});
