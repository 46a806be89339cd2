// The user's wish for the page's colours in a real browser: Chromium's
// emulated media features (prefers-color-scheme, prefers-contrast,
// forced-colors) reach the running program as they change, forced colours
// with the page's system colours, and with nothing asked any more the
// picture is exactly the default one again.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPage, Patience, Reference, startBrowser, startServer, waitForPicture } from './browser.mjs';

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

// What the program read last (Module.rguiAppearance, which the page side
// keeps each time the program reads), once it equals `expected`.
async function waitForAppearance(page, expected, what) {
  const deadline = Date.now() + Patience;
  let read;
  for (;;) {
    read = await page.evaluate(() => Module.rguiAppearance ?? null);
    const matches = read && read.dark === expected.dark && read.moreContrast === expected.moreContrast &&
                    read.forced === expected.forced &&
                    (!expected.colours || JSON.stringify(read.colours) === JSON.stringify(expected.colours));
    if (matches) return read;
    if (Date.now() > deadline) break;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what}: the program read ${JSON.stringify(read)}, not ${JSON.stringify(expected)}`);
}

// The page's system colours as an element of its own computes them, as
// 0xAARRGGBB.
async function pageSystemColours(page) {
  return page.evaluate(() => {
    const names = ['Canvas', 'CanvasText', 'ButtonFace', 'ButtonText', 'Highlight', 'HighlightText', 'GrayText'];
    const element = document.createElement('div');
    element.style.forcedColorAdjust = 'none';
    document.body.appendChild(element);
    const colours = names.map((name) => {
      element.style.color = name;
      const [r, g, b] = getComputedStyle(element).color.match(/[\d.]+/g).map(Number);
      return (0xFF000000 | (r << 16) | (g << 8) | b) >>> 0;
    });
    element.remove();
    return colours;
  });
}

const NothingAsked = { dark: false, moreContrast: false, forced: false };

for (const program of ['game', 'gallery']) {
  test(`the ${program} follows dark, more contrast and forced colours as they change, and back`, async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await openPage(context, `${origin}/${program === 'game' ? 'numberguess' : 'rgui-gallery'}/`);
    const reference = new Reference(program);
    const plain = reference.picture(null);
    await waitForPicture(page, plain, `${program}-appearance-start`);
    await waitForAppearance(page, NothingAsked, 'at start');

    await page.emulateMedia({ colorScheme: 'dark' });
    await waitForAppearance(page, { ...NothingAsked, dark: true }, 'dark');
    await page.emulateMedia({ colorScheme: 'dark', contrast: 'more' });
    await waitForAppearance(page, { ...NothingAsked, dark: true, moreContrast: true }, 'dark with more contrast');
    await page.emulateMedia({ colorScheme: 'light', contrast: 'more' });
    await waitForAppearance(page, { ...NothingAsked, moreContrast: true }, 'more contrast');

    await page.emulateMedia({ colorScheme: 'light', contrast: null, forcedColors: 'active' });
    const colours = await pageSystemColours(page);
    const forced = await waitForAppearance(page, { ...NothingAsked, forced: true, colours }, 'forced colours');
    assert.ok(new Set(forced.colours).size > 1, `the forced colours differ: ${JSON.stringify(forced.colours)}`);

    // Nothing asked any more: the default picture, exactly.
    await page.emulateMedia({ colorScheme: null, contrast: null, forcedColors: null });
    await waitForAppearance(page, NothingAsked, 'back to nothing asked');
    await waitForPicture(page, plain, `${program}-appearance-back`);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

test('a page opened with dark and more contrast asked for reads them at once', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, colorScheme: 'dark',
                                             contrast: 'more' });
  const page = await openPage(context, `${origin}/rgui-gallery/`);
  await waitForAppearance(page, { ...NothingAsked, dark: true, moreContrast: true }, 'at start');
  assert.deepEqual(page.problems, []);
  await context.close();
});
