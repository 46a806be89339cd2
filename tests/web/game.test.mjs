// The game in a real browser: the canvas shows, pixel for pixel, what the
// headless backend shows after the same moves, and the saved game lives in
// the browser's storage.

import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { accessibleNodes, openPage, Player, readerClick, Reference, siteDir, startBrowser, startServer, waitForAccessible,
         waitForPicture } from './browser.mjs';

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

// Where the game's widgets are, in picture pixels.
const GuessField = [100, 92];
const SaveButton = [80, 20];
const NewGameButton = [250, 120];
const ContinueButton = [250, 170];

const StoredSave = '/home/web_user/Savefile.sav';

// Puts a record into the browser's store of the game's files, as a damaged
// or foreign store could hold it.
async function storeRecord(page, record) {
  await page.evaluate(async ({ key, record }) => {
    const value = record.bytes ? { ...record, contents: new Uint8Array(record.bytes) } : record;
    if (value.timestamp === 'now') value.timestamp = new Date();
    delete value.bytes;
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/home/web_user');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise((resolve, reject) => {
      const transaction = db.transaction(['FILE_DATA'], 'readwrite');
      transaction.objectStore('FILE_DATA').put(value, key);
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, { key: StoredSave, record });
}

async function newGamePage(viewport = { width: 1280, height: 900 }) {
  const context = await browser.newContext({ viewport });
  const page = await openPage(context, `${origin}/numberguess/`);
  return { context, page };
}

test('a guess, a save, a reload and the saved game continued, as in the headless game', async () => {
  const { context, page } = await newGamePage();
  const reference = new Reference('game');
  let player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'game-start');
  assert.equal(await page.title(), 'Zahlenraten');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'the page has the keyboard');

  await player.clickBeside();
  await player.click(...GuessField);
  await player.type('0');
  await player.press('Enter');
  await waitForPicture(page, reference.picture(player), 'game-guess');

  await player.click(...SaveButton);
  await waitForPicture(page, reference.picture(player), 'game-saved');

  // The next visit offers the saved game, and continuing it restores it.
  await page.reload();
  reference.reloaded();
  player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'game-offer');
  await player.click(...ContinueButton);
  await player.click(...GuessField);
  // The page's secret comes from the clock and the headless game's from a
  // fixed seed, so only a guess that no secret equals (0) gives both the
  // same verdict.
  await player.type('0');
  await player.press('Enter');
  await waitForPicture(page, reference.picture(player), 'game-continued');

  // Continuing keeps the save; a new game removes it for good.
  await page.reload();
  reference.reloaded();
  player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'game-offer-again');
  await player.click(...NewGameButton);
  await waitForPicture(page, reference.picture(player), 'game-new');
  await page.reload();
  reference.reloaded();
  player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'game-after-new');

  assert.deepEqual(page.problems, []);
  await context.close();
});

// Tab must not move the page's focus away from the picture: the keys go to
// the page's hidden text area, or to the screen-reader mirror's element of
// the focused widget, which lies over the canvas.
function keysStayOnThePicture(page) {
  return page.evaluate(() => {
    const focused = document.activeElement;
    return focused.id === 'typing' || document.getElementById('access').contains(focused);
  });
}

test('the game played, saved and continued with the keyboard alone, Tab staying in the canvas', async () => {
  const { context, page } = await newGamePage();
  const reference = new Reference('game');
  let player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'keys-start');
  await player.press('Tab');
  await player.type('0');
  await player.press('Enter');
  await player.press('Shift+Tab');
  await player.press('Space');
  await waitForPicture(page, reference.picture(player), 'keys-saved');
  assert.ok(await keysStayOnThePicture(page), 'Tab left the canvas');

  await page.reload();
  reference.reloaded();
  player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'keys-offer');
  await player.press('Tab');
  await player.press('Tab');
  await player.press('Space');
  await player.press('Tab');
  await player.type('0');  // never the secret, as above
  await player.press('Enter');
  await waitForPicture(page, reference.picture(player), 'keys-continued');
  assert.ok(await keysStayOnThePicture(page), 'Tab left the canvas');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a screen reader finds the buttons and the guess field, hears the verdict and presses a button', async () => {
  const { context, page } = await newGamePage();
  const reference = new Reference('game');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'reader-start');
  await waitForAccessible(page, [
    { role: 'button', name: 'Speichern!' },
    { role: 'button', name: 'OK' },
    { role: 'textbox', name: 'Deine Zahl' },
  ]);

  // What is typed is the text box's value; the verdict is spoken politely.
  await player.click(...GuessField);
  await player.type('0');
  await waitForAccessible(page, [{ role: 'textbox', name: 'Deine Zahl', value: '0', properties: { focused: true } }]);
  await player.press('Enter');
  await waitForPicture(page, reference.picture(player), 'reader-guess');
  await waitForAccessible(page, [{ role: 'StaticText', name: '0 ist zu klein!', properties: { live: 'polite' } }]);

  // A reader's click on the mirrored button saves, as the mouse's does.
  await readerClick(page, 'button', 'Speichern!');
  player.lines.push(`${SaveButton[0]} ${SaveButton[1]} 1`, `${SaveButton[0]} ${SaveButton[1]} 0`);
  await waitForPicture(page, reference.picture(player), 'reader-saved');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a screen-reader user plays a level to solved by the spoken verdicts alone and saves it', async () => {
  const { context, page } = await newGamePage();
  await waitForAccessible(page, [{ role: 'textbox', name: 'Deine Zahl' }]);
  // Everything spoken so far: the live region's lines.
  const spoken = async () => (await accessibleNodes(page))
      .filter((node) => node.role === 'StaticText' && node.properties.live === 'polite').map((node) => node.name);
  let low = 1;
  let high = 200;
  let verdict = '';
  for (let guesses = 0; guesses < 12 && !verdict.endsWith('richtig!'); ++guesses) {
    const guess = Math.floor((low + high) / 2);
    await readerClick(page, 'textbox', 'Deine Zahl');
    await waitForAccessible(page, [{ role: 'textbox', name: 'Deine Zahl', properties: { focused: true } }]);
    await page.keyboard.type(String(guess));
    await page.keyboard.press('Enter');
    const heard = new RegExp(`^${guess} ist (zu klein|zu hoch|richtig)!$`);
    const deadline = Date.now() + 30000;
    for (verdict = ''; !verdict && Date.now() < deadline; await page.waitForTimeout(100))
      verdict = (await spoken()).findLast((line) => heard.test(line)) ?? '';
    assert.ok(verdict, `no verdict spoken for ${guess}; heard: ${(await spoken()).join(' | ')}`);
    if (verdict.endsWith('zu klein!')) low = guess + 1;
    if (verdict.endsWith('zu hoch!')) high = guess - 1;
  }
  assert.match(verdict, /richtig!$/);
  await waitForAccessible(page, [{ role: 'button', name: 'N\u00e4chstes Level -->' }]);

  await readerClick(page, 'button', 'Speichern!');
  await waitForAccessible(page, [{ role: 'button', name: 'Speichern!', properties: { disabled: true } }]);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a save the browser cannot store is shown as failed', async () => {
  const { context, page } = await newGamePage();
  const reference = new Reference('game');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'failed-save-start');
  await page.evaluate(() => {
    IDBDatabase.prototype.transaction = () => {
      throw new DOMException('The storage is full.', 'QuotaExceededError');
    };
  });
  await player.click(...SaveButton);
  // The headless game's save fails too: its directory does not exist.
  await waitForPicture(page, reference.picture(player, 'missing/Savefile.sav'), 'failed-save');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a cancelled touch on "Speichern!" ends the press without saving', async () => {
  const { context, page } = await newGamePage();
  const reference = new Reference('game');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'cancelled-touch-start');
  await player.touchCancelled(...SaveButton);
  // As a press let go beside the button: no save, the button still there.
  await waitForPicture(page, reference.picture(player), 'cancelled-touch');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a long paste fills the guess field at once, and Enter right after it is answered in the next frame', async () => {
  const { context, page } = await newGamePage();
  const reference = new Reference('game');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'paste-start');
  await player.click(...GuessField);
  await waitForPicture(page, reference.picture(player), 'paste-focused');
  const presents = await page.evaluate(() => Module.rguiPresents);

  // The field holds 40 characters: the rest of the 4,096 is dropped at once.
  const digits = '1234567890'.repeat(410).slice(0, 4096);
  await player.paste(digits, digits.slice(0, 40));
  await player.press('Enter');
  await waitForPicture(page, reference.picture(player), 'paste-answered');
  // One picture for the filled field and one for the answer (as many again
  // to spare), where key by key every digit showed a picture of its own.
  const shown = await page.evaluate(() => Module.rguiPresents) - presents;
  assert.ok(shown <= 4, `${shown} pictures between the paste and the answer`);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a paste keeps what follows half a surrogate pair or a NUL', async () => {
  const { context, page } = await newGamePage();
  const reference = new Reference('game');
  const player = new Player(page);
  await waitForPicture(page, reference.picture(player), 'odd-paste-start');
  await player.click(...GuessField);
  // Each paste adds its digits to the field; half a pair arrives as the
  // replacement character, as any broken text does, and the NUL types
  // nothing.
  const cases = [
    { name: 'first-half', pasted: '\uD83D7', typed: '\uFFFD7' },
    { name: 'second-half', pasted: '1\uDE008', typed: '1\uFFFD8' },
    { name: 'nul', pasted: '3\u00004', typed: '34' },
  ];
  for (const c of cases) {
    await player.paste(c.pasted, c.typed);
    await waitForPicture(page, reference.picture(player), `odd-paste-${c.name}`);
  }
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a damaged store of saved files never stops the game', async (t) => {
  const rubbish = [0xff, 0xfe, 0x41, 13, 10, 55, 46, 53, 13, 10, 45, 51, 13, 45, 0, 1, 10, 10, 49, 101, 57, 57];
  const cases = [
    // The file holds rubbish: it is offered and read like any other.
    { name: 'rubbish in the file', record: { timestamp: 'now', mode: 0o100666, bytes: rubbish },
      stored: (reference) => reference.writeStoredFile('Savefile.sav', Buffer.from(rubbish)), move: ContinueButton },
    // Contents that are no bytes leave an empty file.
    { name: 'contents of the wrong kind', record: { timestamp: 'now', mode: 0o100666, contents: 42 },
      stored: (reference) => reference.writeStoredFile('Savefile.sav', Buffer.alloc(0)), move: ContinueButton },
    // A folder of that name is no save, and saving over it fails.
    { name: 'a folder in its place', record: { timestamp: 'now', mode: 0o40777 },
      stored: (reference) => reference.makeStoredFolder('Savefile.sav'), move: SaveButton },
    // Records that are no file at all: the game starts without a save.
    { name: 'no file mode', record: { timestamp: 'now', bytes: [49, 13, 10] }, move: SaveButton },
    { name: 'not a record', record: 'Savefile', move: SaveButton },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const { context, page } = await newGamePage();
      const reference = new Reference('game');
      await waitForPicture(page, reference.picture(new Player(page)), `damaged-${c.name}-first`);
      await storeRecord(page, c.record);
      c.stored?.(reference);
      await page.reload();
      const player = new Player(page);
      await waitForPicture(page, reference.picture(player), `damaged-${c.name}-start`);
      await player.click(...c.move);
      await waitForPicture(page, reference.picture(player), `damaged-${c.name}-then`);
      assert.deepEqual(page.problems, []);
      await context.close();
    });
  }
});

// What the browser loads to start the game, uncompressed: at most 300,000
// bytes of .wasm and .js (docs/web.md, "What a page costs"). The glyph
// files come later, and only those drawn.
test('the game\'s page costs at most 300,000 bytes', () => {
  const size = (file) => statSync(path.join(siteDir, 'numberguess', file)).size;
  const wasm = size('numberguess.wasm'), js = size('numberguess.js');
  assert.ok(wasm + js <= 300000, `${wasm} bytes of .wasm and ${js} of .js, ${wasm + js} in all`);
});
