// The user's wish for the page's colours in a real browser: Chromium's
// emulated media features (prefers-color-scheme, prefers-contrast,
// forced-colors) reach the running program as they change, forced colours
// with the page's system colours; the canvas shows, pixel for pixel, what
// the headless backend shows for the same wish, and with nothing asked any
// more exactly the default picture again.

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

    // Each wish read, and the picture the headless backend draws for it.
    const steps = [
      { media: { colorScheme: 'dark' }, read: { dark: true }, wish: 'dark' },
      { media: { colorScheme: 'dark', contrast: 'more' }, read: { dark: true, moreContrast: true }, wish: 'dark,contrast' },
      { media: { colorScheme: 'light', contrast: 'more' }, read: { moreContrast: true }, wish: 'contrast' },
    ];
    for (const { media, read, wish } of steps) {
      await page.emulateMedia(media);
      await waitForAppearance(page, { ...NothingAsked, ...read }, wish);
      reference.wish = wish;
      const picture = reference.picture(null);
      assert.notDeepEqual(picture.rgba, plain.rgba, `the ${program} draws '${wish}' as it draws nothing asked`);
      await waitForPicture(page, picture, `${program}-appearance-${wish.replace(',', '-')}`);
    }

    await page.emulateMedia({ colorScheme: 'light', contrast: null, forcedColors: 'active' });
    const colours = await pageSystemColours(page);
    const forced = await waitForAppearance(page, { ...NothingAsked, forced: true, colours }, 'forced colours');
    assert.ok(new Set(forced.colours).size > 1, `the forced colours differ: ${JSON.stringify(forced.colours)}`);
    const hex = (colour) => (colour & 0xFFFFFF).toString(16).padStart(6, '0');
    reference.wish = `forced:${forced.colours.map(hex).join('/')}`;
    await waitForPicture(page, reference.picture(null), `${program}-appearance-forced`);

    // Nothing asked any more: the default picture, exactly.
    await page.emulateMedia({ colorScheme: null, contrast: null, forcedColors: null });
    await waitForAppearance(page, NothingAsked, 'back to nothing asked');
    await waitForPicture(page, plain, `${program}-appearance-back`);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

test('a page opened with dark and more contrast asked for starts in that scheme', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, colorScheme: 'dark',
                                             contrast: 'more' });
  const page = await openPage(context, `${origin}/rgui-gallery/`);
  await waitForAppearance(page, { ...NothingAsked, dark: true, moreContrast: true }, 'at start');
  const reference = new Reference('gallery');
  reference.wish = 'dark,contrast';
  await waitForPicture(page, reference.picture(null), 'gallery-appearance-opened-dark-contrast');
  assert.deepEqual(page.problems, []);
  await context.close();
});
