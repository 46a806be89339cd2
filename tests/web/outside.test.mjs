// A program that lives outside the toolkit's folders, built for the browser
// with rgui_web_program() as docs/web.md shows (run.sh builds a copy of
// docs/examples/web/ in a temporary folder and names its site in
// RGUI_OUTSIDE_SITE): its page loads, is titled by the program, and a click
// on its button changes the picture; and its page costs no more than ours.

import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { canvasPixels, openPage, Patience, Player, siteDir, startBrowser, startServer } from './browser.mjs';

const site = process.env.RGUI_OUTSIDE_SITE;

test('a program built outside the toolkit runs in the browser', { skip: site ? false : 'RGUI_OUTSIDE_SITE is not set (tests/web/run.sh sets it)' }, async () => {
  const { server, origin } = await startServer(site);
  const browser = await startBrowser();
  try {
    const page = await openPage(await browser.newContext({ viewport: { width: 800, height: 600 } }), `${origin}/counter/`);
    // "Zähler", named by the program with setWindowTitle(), not the target's name from the template.
    await page.waitForFunction(() => document.title === 'Z\u00e4hler', null, { timeout: Patience });

    // The button's frame is drawn on the face.
    const pixel = (rgba, x, y) => rgba.readUInt32BE((y * 512 + x) * 4);
    let before;
    for (const deadline = Date.now() + Patience; ; await page.waitForTimeout(100)) {
      before = await canvasPixels(page);
      if (pixel(before, 30, 50) !== pixel(before, 5, 5)) break;
      assert.ok(Date.now() < deadline, 'the counter\'s button was never drawn');
    }
    const countRow = (rgba) => rgba.subarray(90 * 512 * 4, 106 * 512 * 4);

    await new Player(page).click(130, 50);
    for (const deadline = Date.now() + Patience; ; await page.waitForTimeout(100)) {
      const after = await canvasPixels(page);
      if (!countRow(after).equals(countRow(before))) break;
      assert.ok(Date.now() < deadline, 'a click on the button did not show the count');
    }
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

// Built with the same options as the gallery, a one-button program loads no
// more than the gallery, which uses every widget kind: nothing is added to a
// program of one's own that ours do without.
test('a program built outside the toolkit costs no more than the gallery', { skip: site ? false : 'RGUI_OUTSIDE_SITE is not set (tests/web/run.sh sets it)' }, () => {
  const size = (folder, file) => statSync(path.join(folder, file)).size;
  const gallery = path.join(siteDir, 'rgui-gallery');
  const counter = path.join(site, 'counter');
  for (const kind of ['wasm', 'js']) {
    const own = size(counter, `counter.${kind}`), ours = size(gallery, `rgui-gallery.${kind}`);
    assert.ok(own <= ours, `counter.${kind} has ${own} bytes, rgui-gallery.${kind} ${ours}`);
  }
});
