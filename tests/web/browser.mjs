// What the browser tests share: a static file server for the built pages,
// Debian's Chromium driven by playwright-core, and the headless backend's
// picture of the same moves (headless_picture) to compare the canvas with.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const Width = 512;
export const Height = 384;

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(here, '../..');
export const siteDir = process.env.RGUI_WEB_SITE || path.join(root, 'build/web/site');
const headlessPicture = process.env.RGUI_HEADLESS_PICTURE || path.join(root, 'build/default/tests/web/headless_picture');
const chromiumPath = process.env.RGUI_CHROMIUM || '/usr/bin/chromium';
export const outputDir = path.join(here, 'output');
// Scripts, headless pictures and stored files of this run, removed at its end.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'rgui-web-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));

// Generous: a loaded machine may build and test at the same time.
export const Patience = 30000;

const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};

// Serves a site's folder (siteDir unless told) on a free loopback port.
export async function startServer(folder = siteDir) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file = path.normalize(path.join(folder, decodeURIComponent(url.pathname)));
    if (!file.startsWith(folder)) file = folder;
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': mimeTypes[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

export async function startBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: false,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
    ],
  });
}

// Opens a page and reports the program's own complaints as test failures.
export async function openPage(context, url) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  await page.goto(url);
  return page;
}

// Where the canvas's picture differs from the expected one ('' nowhere),
// in rows [top, bottom] only.
export async function differenceInRows(page, expected, top, bottom) {
  const rowBytes = Width * 4;
  return describeDifference((await canvasPixels(page)).subarray(top * rowBytes, (bottom + 1) * rowBytes),
                            expected.rgba.subarray(top * rowBytes, (bottom + 1) * rowBytes));
}

// The canvas's pixels as R, G, B, A bytes.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// The rows [top, bottom] of `except`, if given, are not compared.
function describeDifference(actual, expected, except) {
  if (actual.length !== expected.length) return `${actual.length} bytes instead of ${expected.length}`;
  let count = 0;
  let first = -1;
  for (let i = 0; i < actual.length; i += 4) {
    const row = Math.floor(i / 4 / Width);
    if (except && row >= except[0] && row <= except[1]) continue;
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) {
      if (first < 0) first = i / 4;
      ++count;
    }
  }
  if (count === 0) return '';
  const x = first % Width;
  const y = Math.floor(first / Width);
  const hex = (b, i) => [b[i], b[i + 1], b[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('');
  return `${count} pixels differ, the first at (${x}, ${y}): ${hex(actual, first * 4)} instead of ${hex(expected, first * 4)}`;
}

// Waits until the canvas shows exactly the expected picture. On a timeout
// the canvas is saved as output/<name>.actual.png beside the expected
// output/<name>.expected.png, and the difference is described. Rows
// options.except ([top, bottom]) may differ.
export async function waitForPicture(page, expected, name, options = {}) {
  const deadline = Date.now() + Patience;
  let difference = '';
  for (;;) {
    difference = describeDifference(await canvasPixels(page), expected.rgba, options.except);
    if (difference === '') return;
    if (Date.now() > deadline) break;
    await page.waitForTimeout(100);
  }
  fs.mkdirSync(outputDir, { recursive: true });
  const dataUrl = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(path.join(outputDir, `${name}.actual.png`), Buffer.from(dataUrl.split(',')[1], 'base64'));
  fs.copyFileSync(expected.png, path.join(outputDir, `${name}.expected.png`));
  throw new Error(`${name}: the canvas does not show the headless picture: ${difference} (see ${outputDir})`);
}

const namedKeys = { Enter: '13', Backspace: '8', Tab: '9', Escape: '27', ArrowLeft: '255+75', ArrowRight: '255+77',
                    Home: '255+71', End: '255+79', Delete: '255+83', 'Shift+Tab': '255+15', F10: '255+68',
                    ArrowUp: '255+72', ArrowDown: '255+80', Space: '32' };

// The keys of typed text as the script writes them: ASCII as its code, any
// other character as U+ and its code point (the script reads a character of
// code page 437 as its byte); control characters type nothing.
function keyCodes(text) {
  return Array.from(text.normalize('NFC'))
      .map((character) => character.codePointAt(0))
      .filter((code) => code >= 0x20 && !(code >= 0x7f && code <= 0x9f))
      .map((code) => (code < 0x7f ? String(code) : `U+${code.toString(16).toUpperCase().padStart(4, '0')}`));
}

// A player's moves, done on the page and written down as the headless
// backend's input script at the same time. Positions are picture pixels.
export class Player {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.x = -1;
    this.y = -1;
    this.waitingKeys = 0;
  }

  async pagePoint(x, y) {
    const box = await this.page.locator('#screen').boundingBox();
    return [box.x + (x + 0.5) * box.width / Width, box.y + (y + 0.5) * box.height / Height];
  }

  async click(x, y) {
    const [pageX, pageY] = await this.pagePoint(x, y);
    await this.page.mouse.click(pageX, pageY);
    this.x = x;
    this.y = y;
    this.lines.push(`${x} ${y} 1`, `${x} ${y} 0`);
  }

  // The button pressed at (x, y) and held there, as on a menu title: the
  // program sees it held for a frame before anything else happens.
  async pressAndHold(x, y) {
    // The program reads one key per frame. The page has read every key typed
    // so far by now; the script gives it frames enough to do the same (a
    // frame more than needed changes nothing).
    for (; this.waitingKeys > 0; --this.waitingKeys) this.lines.push(`${this.x} ${this.y} 0`);
    const [pageX, pageY] = await this.pagePoint(x, y);
    await this.page.mouse.move(pageX, pageY);
    await this.page.mouse.down();
    this.x = x;
    this.y = y;
    this.lines.push(`${x} ${y} 1`, `${x} ${y} 1`);
  }

  // The held button slid to (x, y) and let go there, as on a menu item.
  async releaseAt(x, y) {
    const [pageX, pageY] = await this.pagePoint(x, y);
    await this.page.mouse.move(pageX, pageY);
    await this.page.mouse.up();
    this.x = x;
    this.y = y;
    this.lines.push(`${x} ${y} 1`, `${x} ${y} 0`);
  }

  // A finger on the glass: pressed at the first point, moved through the
  // others, lifted at the last; the program sees every point held.
  async touch(points) {
    this.devTools ??= await this.page.context().newCDPSession(this.page);
    const send = async (type, point) => {
      const touchPoints = point ? [{ x: point[0], y: point[1], id: 1 }] : [];
      await this.devTools.send('Input.dispatchTouchEvent', { type, touchPoints });
    };
    let pagePoint = await this.pagePoint(...points[0]);
    await send('touchStart', pagePoint);
    this.lines.push(`${points[0][0]} ${points[0][1]} 1`);
    for (const [x, y] of points.slice(1)) {
      await this.page.waitForTimeout(150);
      pagePoint = await this.pagePoint(x, y);
      await send('touchMove', pagePoint);
      this.lines.push(`${x} ${y} 1`);
    }
    if (points.length > 1) await this.page.waitForTimeout(150);
    await send('touchEnd', null);
    const [x, y] = points[points.length - 1];
    this.x = x;
    this.y = y;
    this.lines.push(`${x} ${y} 0`);
  }

  // A finger put on the glass at (x, y) and then taken by the browser (a
  // gesture): the touch is cancelled, and the program sees the button let
  // go off the picture.
  async touchCancelled(x, y) {
    this.devTools ??= await this.page.context().newCDPSession(this.page);
    const pagePoint = await this.pagePoint(x, y);
    await this.devTools.send('Input.dispatchTouchEvent',
      { type: 'touchStart', touchPoints: [{ x: pagePoint[0], y: pagePoint[1], id: 1 }] });
    this.lines.push(`${x} ${y} 1`);
    await this.page.waitForTimeout(150);
    await this.devTools.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    this.x = -1;
    this.y = -1;
    this.lines.push('-1 -1 0');
  }

  // The mouse wheel turned where the pointer is, by `deltaY` pixels down
  // (50 pixels are one step).
  async wheel(x, y, deltaY) {
    const [pageX, pageY] = await this.pagePoint(x, y);
    await this.page.mouse.move(pageX, pageY);
    await this.page.mouse.wheel(0, deltaY);
    this.x = x;
    this.y = y;
    this.lines.push(`${x} ${y} 0`, `${x} ${y} 0 wy=${Math.trunc(deltaY / 50)}`);
  }

  // Text pasted into the page (as Ctrl+V does); `typed` is what arrives as
  // keys: one run, which a text field takes in one frame.
  async paste(text, typed) {
    await this.page.evaluate((pasted) => {
      const data = new DataTransfer();
      data.setData('text/plain', pasted);
      document.getElementById('typing').dispatchEvent(
          new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
    const codes = keyCodes(typed);
    this.lines.push(`${this.x} ${this.y} 0 ${codes.join(',')}`);
    this.waitingKeys += codes.length;
  }

  // A click on the page beside the picture, which the program sees off the picture.
  async clickBeside() {
    const box = await this.page.locator('#screen').boundingBox();
    if (box.x < 2) throw new Error('the picture fills the page: nowhere to click beside it');
    await this.page.mouse.click(box.x / 2, box.y + box.height / 2);
    this.x = -1;
    this.y = -1;
    this.lines.push('-1 -1 1', '-1 -1 0');
  }

  keys(codes) {
    this.lines.push(`${this.x} ${this.y} 0 ${codes.join(' ')}`);
    this.waitingKeys += codes.length;
  }

  // Typed on the keyboard: one key press per character. Letters that a US
  // keyboard lacks are pressed as on a keyboard that has keys for them.
  async type(text) {
    for (const character of text) {
      if (character.codePointAt(0) > 0x7e) await this.pressLetterKey(character);
      else await this.page.keyboard.press(character);
    }
    this.keys(keyCodes(text));
  }

  async pressLetterKey(character) {
    this.devTools ??= await this.page.context().newCDPSession(this.page);
    await this.devTools.send('Input.dispatchKeyEvent',
                             { type: 'keyDown', key: character, text: character, unmodifiedText: character });
    await this.devTools.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  }

  // Text that arrives without key presses (an input method, an on-screen keyboard).
  async insert(text) {
    await this.page.keyboard.insertText(text);
    this.keys(keyCodes(text));
  }

  async press(name) {
    await this.page.keyboard.press(name);
    this.keys([namedKeys[name]]);
  }

  script() {
    return this.lines.join('\n') + '\n';
  }
}

// The headless pictures of one program: each run starts from a copy of what
// the browser's storage holds at the start of the page's session.
export class Reference {
  constructor(program) {
    this.program = program;
    this.storage = fs.mkdtempSync(path.join(scratch, 'storage-'));
    this.lastRun = this.storage;
    this.count = 0;
    // What the user asks of the colours, in headless_picture's form ('' for
    // nothing asked): the pictures from now on are in the scheme for it.
    this.wish = '';
  }

  // The picture after the player's moves since the page was loaded.
  picture(player, saveFile) {
    const run = fs.mkdtempSync(path.join(scratch, 'run-'));
    fs.cpSync(this.storage, run, { recursive: true });
    const script = path.join(scratch, `${this.program}-${++this.count}.txt`);
    const rgba = script.replace(/\.txt$/, '.rgba');
    fs.writeFileSync(script, player ? player.script() : '');
    const args = [...(this.wish ? [`--appearance=${this.wish}`] : []), this.program, script, rgba];
    if (saveFile) args.push(saveFile);
    execFileSync(headlessPicture, args, { cwd: run, stdio: ['ignore', 'inherit', 'inherit'] });
    fs.rmSync(script);
    this.lastRun = run;
    return { rgba: fs.readFileSync(rgba), png: `${rgba}.png` };
  }

  // The page is loaded again: the storage is what the last run left.
  reloaded() {
    this.storage = this.lastRun;
  }

  writeStoredFile(name, bytes) {
    fs.writeFileSync(path.join(this.storage, name), bytes);
  }

  makeStoredFolder(name) {
    fs.mkdirSync(path.join(this.storage, name));
  }
}

// Chromium's accessibility tree of the page, as a screen reader gets it
// (the DevTools protocol's full tree): the nodes it does not ignore, each
// with its role, name, description, value and properties by name.
export async function accessibleNodes(page) {
  const session = await page.context().newCDPSession(page);
  try {
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const properties = new Map(nodes.map((node) =>
        [node.nodeId, Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value.value]))]));
    // What a live region holds is spoken as it says: its "live" holds for
    // everything inside.
    const spread = (node, live) => {
      const own = properties.get(node.nodeId);
      if (live && own.live === undefined) own.live = live;
      for (const child of node.childIds ?? []) if (byId.has(child)) spread(byId.get(child), own.live);
    };
    nodes.filter((node) => !node.parentId).forEach((root) => spread(root, undefined));
    return nodes.filter((node) => !node.ignored).map((node) => ({
      role: node.role?.value ?? '',
      name: node.name?.value ?? '',
      description: node.description?.value ?? '',
      value: node.value?.value,
      properties: properties.get(node.nodeId),
    }));
  } finally {
    await session.detach();
  }
}

// Waits until Chromium's accessibility tree holds a node for each of the
// wanted ones: {role, name} and any of description, value and properties
// that must match. Returns the tree; a timeout names what is missing.
export async function waitForAccessible(page, wanted) {
  const matches = (node, want) => node.role === want.role && (want.name === undefined || node.name === want.name) &&
      (want.description === undefined || node.description === want.description) &&
      (want.value === undefined || String(node.value) === String(want.value)) &&
      Object.entries(want.properties ?? {}).every(([name, value]) => node.properties[name] === value);
  const deadline = Date.now() + Patience;
  for (;;) {
    const nodes = await accessibleNodes(page);
    const missing = wanted.filter((want) => !nodes.some((node) => matches(node, want)));
    if (missing.length === 0) return nodes;
    if (Date.now() > deadline) {
      const seen = nodes.filter((node) => !['generic', 'none', 'InlineTextBox'].includes(node.role))
                       .map((node) => `${node.role} "${node.name}"${node.value !== undefined ? ` = ${node.value}` : ''}`);
      throw new Error(`the accessibility tree lacks ${JSON.stringify(missing)}; it holds: ${seen.join(', ')}`);
    }
    await page.waitForTimeout(100);
  }
}

// A reader's activation of the mirrored element with this name (its own,
// or its label's text): a click on the element itself, not on the picture.
export async function readerClick(page, role, name) {
  await page.evaluate(({ role, name }) => {
    const nameOf = (e) => e.getAttribute('aria-label') ??
                          document.getElementById(e.getAttribute('aria-labelledby') ?? '')?.textContent;
    const element = [...document.querySelectorAll('#access [data-node]')]
                        .find((e) => (e.getAttribute('role') ?? 'textbox') === role && nameOf(e) === name);
    if (!element) throw new Error(`no mirrored ${role} named ${name}`);
    element.click();
  }, { role, name });
}
