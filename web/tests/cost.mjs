// SPDX-License-Identifier: MIT
// What the page costs a player's machine: the processor time of all of
// Chromium's processes together, beside about:blank in the same run, on the
// settled title and during play, beside a bare canvas changed as often as
// the game's (what any picture changed every tick costs the browser), and
// the time from navigation to the first picture over a few cold loads. It prints the figures; it judges nothing,
// since a shared machine makes any one run's figures noisy.
//   xvfb-run -a node cost.mjs   with SITE (the built site folder) set, and
//   BASELINE (another site folder) to measure it beside SITE in the same run.
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, serve } from './serve.mjs';

const sites = [['site', resolve(process.env.SITE ?? '../../build-web/site')]];
if (process.env.BASELINE) sites.push(['baseline', resolve(process.env.BASELINE)]);
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
const seconds = Number(process.env.COST_SECONDS ?? 4);
const coldLoads = Number(process.env.COST_LOADS ?? 5);
const ticksPerSecond = 100;  // the kernel's clock ticks in /proc/PID/stat

// The processor time of pid and all its descendants, in clock ticks.
function treeTicks(root) {
  const children = new Map();
  const own = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'latin1');
    } catch {
      continue;  // ended meanwhile
    }
    // The command name may hold spaces and parentheses: fields follow its last ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const pid = Number(name);
    const parent = Number(fields[1]);
    own.set(pid, Number(fields[11]) + Number(fields[12]));
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(pid);
  }
  let total = 0;
  for (const pending = [root]; pending.length > 0;) {
    const pid = pending.pop();
    total += own.get(pid) ?? 0;
    pending.push(...(children.get(pid) ?? []));
  }
  return total;
}

// Percent of one core over the next few seconds.
async function cpu(pid) {
  const before = treeTicks(pid);
  const start = process.hrtime.bigint();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  return (100 * (treeTicks(pid) - before)) / ticksPerSecond / elapsed;
}

const floorPage = `<!DOCTYPE html><body style="margin:0"><canvas width="320" height="200"
  style="width:640px;height:400px;image-rendering:pixelated"></canvas><script>
const context = document.querySelector('canvas').getContext('2d', { alpha: false, desynchronized: true });
const frame = context.createImageData(320, 200);
let step = 0;
(function tick() {
  frame.data.fill(0);
  const left = (step++ * 4) % 304;
  for (let y = 90; y < 106; ++y) frame.data.fill(255, (y * 320 + left) * 4, (y * 320 + left + 16) * 4);
  context.putImageData(frame, 0, 0);
  setTimeout(tick, 30);
})();
</script></body>`;

const state = (page) => page.evaluate(() => window.ulvaren && window.ulvaren.state());
async function waitFor(page, predicate) {
  for (const deadline = Date.now() + 30000; Date.now() < deadline;) {
    if (predicate(await state(page))) return;
    await page.waitForTimeout(50);
  }
  throw new Error('the page did not reach the state measured');
}

// Cold loads: a fresh browser each, nothing cached, no worker installed.
async function firstFrame(origin) {
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: false, args: chromiumArgs });
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 800 } });
    // The first drawing on the page's canvas, whatever the page's own code.
    await page.addInitScript(() => {
      const mark = function () {
        if (this.canvas && this.canvas.id === 'screen' && performance.getEntriesByName('first-frame').length === 0) {
          performance.mark('first-frame');
        }
      };
      for (const name of ['drawImage', 'putImageData']) {
        const original = CanvasRenderingContext2D.prototype[name];
        CanvasRenderingContext2D.prototype[name] = function (...args) {
          mark.call(this);
          return original.apply(this, args);
        };
      }
    });
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => performance.getEntriesByName('first-frame').length > 0, null,
      { timeout: 30000 });
    return await page.evaluate(() => performance.getEntriesByName('first-frame')[0].startTime);
  } finally {
    await browser.close();
  }
}

async function measure(label, origin) {
  const figures = { label };
  // Launched as a server, whose process is the root of all the browser's.
  const launched = await chromium.launchServer({ executablePath: chromiumPath, headless: false, args: chromiumArgs });
  const browser = await chromium.connect(launched.wsEndpoint());
  try {
    const pid = launched.process().pid;
    const page = await browser.newPage({ viewport: { width: 900, height: 800 } });
    // The browser's own start-up work settles first.
    await page.goto('about:blank');
    await page.waitForTimeout(3000);
    await page.goto(`${origin}/index.html`);
    await waitFor(page, (s) => s && s.FState === 'gsTitle' && s.FFadeStep === 64);
    await page.waitForTimeout(500);
    figures.title = await cpu(pid);
    await page.keyboard.down('Enter');
    await waitFor(page, (s) => s && s.FState === 'gsPlaying' && s.FLoaded);
    await page.keyboard.up('Enter');
    // The wolves patrol; the hero stands where he starts, out of their way.
    await page.waitForTimeout(500);
    figures.play = await cpu(pid);
    const after = await state(page);
    figures.played = after && !after.FHeroDead;
    await page.goto('about:blank');
    await page.waitForTimeout(1000);
    figures.blank = await cpu(pid);
    // The least any picture changed every tick costs here: a bare canvas
    // of the frame's size, shown as large as the game's, a square moved
    // on it every 30 ms, nothing else on the page.
    await page.setContent(floorPage);
    await page.waitForTimeout(500);
    figures.floor = await cpu(pid);
  } finally {
    await browser.close();
    await launched.close();
  }
  return figures;
}

const servers = [];
const results = [];
try {
  for (const [, folder] of sites) {
    const server = serve(folder);
    servers.push(server);
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
  }
  const origins = servers.map((server) => `http://127.0.0.1:${server.address().port}`);
  // The sites' cold loads take turns, the order reversed each round, so
  // that a shared machine's load drifting during the run weighs on both.
  const firstFrames = sites.map(() => []);
  for (let i = 0; i < coldLoads; ++i) {
    const order = [...sites.keys()];
    if (i % 2 === 1) order.reverse();
    for (const s of order) firstFrames[s].push(await firstFrame(origins[s]));
  }
  for (const [s, [label]] of sites.entries()) {
    const figures = await measure(label, origins[s]);
    const sorted = firstFrames[s].sort((a, b) => a - b);
    figures.firstFrameMs = sorted[Math.floor(sorted.length / 2)];
    results.push(figures);
  }
} finally {
  for (const server of servers) server.close();
}
const percent = (value) => `${value.toFixed(2)} %`;
for (const r of results) {
  console.log(`cost: ${r.label}: about:blank ${percent(r.blank)} of a core, settled title ${percent(r.title)}, ` +
    `play ${percent(r.play)}${r.played ? '' : ' (the hero died meanwhile)'}, ` +
    `a bare canvas changed every 30 ms ${percent(r.floor)}; ` +
    `first frame ${r.firstFrameMs.toFixed(0)} ms median of ${coldLoads} cold loads`);
}
console.log('cost: goals: title at most 3 %, play at most 6 %, first frame at most 400 ms');
