// Measures what the idle game page costs: the CPU time of the browser's
// renderer process (and of the whole browser) while the game's start screen
// waits for input. Not a test; run by hand (see docs/web.md):
//   node tests/web/measure_idle.mjs [seconds]

import fs from 'node:fs';
import { chromium } from 'playwright-core';
import { startServer } from './browser.mjs';

const seconds = Number(process.argv[2] || 30);
const ticksPerSecond = 100;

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

function cpuTicks(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);  // utime + stime
  } catch {
    return 0;
  }
}

function isRenderer(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
  } catch {
    return false;
  }
}

const { server, origin } = await startServer();
const browserServer = await chromium.launchServer({
  executablePath: process.env.RGUI_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: false,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const browser = await chromium.connect(browserServer.wsEndpoint());
const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
await page.goto(`${origin}/numberguess/`);
await page.waitForFunction(() => window.Module && Module.rguiPresents > 0);
await page.waitForTimeout(5000);  // settling after start-up

const processes = descendantsOf(browserServer.process().pid);
const renderers = processes.filter(isRenderer);
const before = processes.map(cpuTicks);
const presentsBefore = await page.evaluate(() => Module.rguiPresents);
await page.waitForTimeout(seconds * 1000);
const after = processes.map(cpuTicks);
const presentsAfter = await page.evaluate(() => Module.rguiPresents);

const used = (pids) => pids.reduce((sum, pid) => sum + after[processes.indexOf(pid)] - before[processes.indexOf(pid)], 0);
const percent = (ticks) => ((100 * ticks) / ticksPerSecond / seconds).toFixed(1);
console.log(`idle game page over ${seconds} s:`);
console.log(`  renderer process: ${percent(used(renderers))} % of one core`);
console.log(`  whole browser:    ${percent(used(processes))} % of one core (${processes.length} processes)`);
console.log(`  pictures uploaded while idle: ${presentsAfter - presentsBefore}`);

await browser.close();
await browserServer.close();
server.close();
