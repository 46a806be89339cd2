// Measures what an idle page costs: the processor time of all of the
// browser's processes while the page waits for input, for the game's start
// screen, the gallery's first page, and for comparison a page that holds
// only a canvas of the picture's size and runs no program. Each page gets a
// browser of its own, measured after it settled; the pages take turns, round
// by round, so that all three see the same machine. Not a test; run by hand
// (see docs/web.md) or by bench/measure_performance.py:
//   node tests/web/measure_idle.mjs [--seconds 10] [--rounds 3] [--json]

import fs from 'node:fs';
import { chromium } from 'playwright-core';
import { Height, startServer, Width } from './browser.mjs';

const options = { seconds: 10, rounds: 3, json: false, settle: 3 };
for (let i = 2; i < process.argv.length; ++i) {
  const name = process.argv[i].replace(/^--/, '');
  if (name === 'json') options.json = true;
  else if (name in options) options[name] = Number(process.argv[++i]);
  else throw new Error(`measure_idle: unknown option ${process.argv[i]}`);
}

const canvasOnly = `<!doctype html><html><head><meta charset="utf-8"><title>canvas</title></head>
<body style="margin:0;background:#000"><canvas width="${Width}" height="${Height}"
style="width:${2 * Width}px;height:${2 * Height}px;image-rendering:pixelated"></canvas></body></html>`;

function childrenOf(pid) {
  const children = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parent === pid) children.push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  return children;
}

function descendantsOf(pid) {
  const all = [];
  for (const child of childrenOf(pid)) all.push(child, ...descendantsOf(child));
  return all;
}

// Processor time of all of a process's threads in seconds, from the
// scheduler's nanosecond counters (the tick counters are too coarse for a
// tenth of a percent), and how often its threads were switched in.
function usage(pid) {
  let seconds = 0;
  let switches = 0;
  try {
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        const fields = fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ');
        seconds += Number(fields[0]) / 1e9;
        switches += Number(fields[2]);
      } catch {
        // the thread ended meanwhile
      }
    }
  } catch {
    // the process ended meanwhile
  }
  return { seconds, switches };
}

function total(pids) {
  return pids.map(usage).reduce((sum, one) => ({ seconds: sum.seconds + one.seconds,
                                                 switches: sum.switches + one.switches }),
                                { seconds: 0, switches: 0 });
}

async function measure(origin, kind) {
  const browserServer = await chromium.launchServer({
    executablePath: process.env.RGUI_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: false,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const browser = await chromium.connect(browserServer.wsEndpoint());
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    if (kind === 'canvas') {
      await page.setContent(canvasOnly);
    } else {
      await page.goto(`${origin}/${kind}/`);
      await page.waitForFunction(() => window.Module && Module.rguiPresents > 0);
    }
    await page.waitForTimeout(options.settle * 1000);
    const presentsBefore = kind === 'canvas' ? 0 : await page.evaluate(() => Module.rguiPresents);
    const processes = [browserServer.process().pid, ...descendantsOf(browserServer.process().pid)];
    const before = total(processes);
    const started = performance.now();
    await new Promise((resolve) => setTimeout(resolve, options.seconds * 1000));
    const after = total(processes);
    const elapsed = (performance.now() - started) / 1000;
    const presents = kind === 'canvas' ? 0 : (await page.evaluate(() => Module.rguiPresents)) - presentsBefore;
    await browser.close();
    return { share: (after.seconds - before.seconds) / elapsed, wakeups: (after.switches - before.switches) / elapsed,
             presents, processes: processes.length };
  } finally {
    await browserServer.close();
  }
}

const { server, origin } = await startServer();
const pages = { canvas: 'canvas', game: 'numberguess', gallery: 'rgui-gallery' };
const results = Object.fromEntries(Object.keys(pages).map((name) => [name, []]));
for (let round = 0; round < options.rounds; ++round) {
  for (const [name, kind] of Object.entries(pages)) results[name].push(await measure(origin, kind));
}
server.close();

if (options.json) {
  console.log(JSON.stringify(results));
} else {
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  console.log(`idle pages, ${options.rounds} rounds of ${options.seconds} s, all browser processes:`);
  for (const [name, readings] of Object.entries(results)) {
    console.log(`  ${name.padEnd(8)} ${(100 * median(readings.map((r) => r.share))).toFixed(2)} % of one core, ` +
                `${median(readings.map((r) => r.wakeups)).toFixed(0)} thread wake-ups/s, ` +
                `${readings.reduce((sum, r) => sum + r.presents, 0)} pictures uploaded`);
  }
}
