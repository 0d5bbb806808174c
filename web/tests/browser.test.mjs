// SPDX-License-Identifier: MIT
// The site in a real browser: Debian's Chromium driven by playwright-core.
//   node --test browser.test.mjs   with SITE (the built site folder) and
//   REPLAY (the desktop's ulvaren-replay) and GAME_DIR (its game folder) set.
// The title's pixels are compared with the desktop's own frame of the settled
// title, made by the desktop's replay runner.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, serve } from './serve.mjs';

const site = resolve(process.env.SITE ?? '../../build-web/site');
const replay = resolve(process.env.REPLAY ?? '../../build/bin/ulvaren-replay');
const gameDir = resolve(process.env.GAME_DIR ?? '../../build/bin');
const solution = new URL('../../data/solution.rep', import.meta.url);
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
let server;
let origin;
let profile;
let context;
let page;

// A binary PPM as width, height and RGB bytes.
function readPpm(file) {
  const bytes = readFileSync(file);
  const header = bytes.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  assert.ok(header, `${file} is not a binary PPM`);
  return { width: Number(header[1]), height: Number(header[2]), pixels: bytes.subarray(header[0].length) };
}

// A key held long enough for a tick to see it: the game reads held keys at
// its 30 ms ticks, so a tap between two ticks is not seen, as on the desktop.
async function tap(key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(120);
  await page.keyboard.up(key);
}

async function state() {
  return page.evaluate(() => window.ulvaren.state());
}

async function waitFor(what, predicate, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await state();
    if (predicate(value)) return value;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}; state ${JSON.stringify(value)?.slice(0, 300)}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

before(async () => {
  statSync(join(site, 'ulvaren.wasm'));
  server = serve(site);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = mkdtempSync(join(tmpdir(), 'ulvaren-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: chromiumArgs, viewport: { width: 900, height: 900 },
  });
  page = context.pages()[0] ?? await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.ulvaren && window.ulvaren.running(), null, { timeout: 30000 });
});

after(async () => {
  await context?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('the settled title shows the picture and both texts where the desktop draws them', async (t) => {
  const work = mkdtempSync(join(tmpdir(), 'ulvaren-title-'));
  const script = join(work, 'title.rep');
  const shot = join(work, 'title.ppm');
  // 70 ticks: the fade has reached its end (64) and stays there.
  writeFileSync(script, 'tick 70\nshot ' + shot + '\n');
  const run = spawnSync(replay, ['--game-dir', gameDir, script], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const desktop = readPpm(shot);
  rmSync(work, { recursive: true, force: true });

  const settled = await waitFor('the settled title', (s) => s && s.FState === 'gsTitle' && s.FFadeStep === 64);
  assert.equal(settled.FFadeStep, 64);
  // One more tick draws the settled title once more.
  await page.waitForTimeout(100);
  const canvas = await page.evaluate(() => {
    const element = document.getElementById('screen');
    const data = element.getContext('2d').getImageData(0, 0, element.width, element.height).data;
    return { width: element.width, height: element.height, pixels: Array.from(data) };
  });
  // The canvas may hold the frame at a whole fraction of the client area's
  // size, scaled up by the page's style: each desktop pixel is compared
  // with the canvas pixel it falls in.
  const scale = desktop.width / canvas.width;
  assert.ok(Number.isInteger(scale) && canvas.height * scale === desktop.height,
    `a canvas of ${canvas.width}x${canvas.height} for a frame of ${desktop.width}x${desktop.height}`);

  let differing = 0;
  let worst = 0;
  let lit = 0;
  for (let i = 0; i < desktop.pixels.length; i += 3) {
    const x = (i / 3) % desktop.width;
    const y = Math.floor(i / 3 / desktop.width);
    const j = (Math.floor(y / scale) * canvas.width + Math.floor(x / scale)) * 4;
    let distance = 0;
    for (let c = 0; c < 3; ++c) distance = Math.max(distance, Math.abs(desktop.pixels[i + c] - canvas.pixels[j + c]));
    if (distance > 0) differing += 1;
    worst = Math.max(worst, distance);
    if (desktop.pixels[i] + desktop.pixels[i + 1] + desktop.pixels[i + 2] > 0) lit += 1;
  }
  t.diagnostic(`${differing} of ${desktop.width * desktop.height} pixels differ, by at most ${worst}`);
  assert.ok(lit > 1000, 'the desktop frame shows the title');
  // Text edges may blend a little differently; nothing else may differ.
  assert.ok(worst <= 8, `a pixel differs by ${worst}`);
  assert.ok(differing <= 400, `${differing} pixels differ`);
});

test('the bundled episode plays through to its end in the browser', async () => {
  // The solution's input, tick for tick, as the replay runner plays it.
  const fault = await page.evaluate((text) => window.ulvaren.playScript(text), readFileSync(solution, 'utf8'));
  assert.equal(fault, '');
  await page.waitForFunction(() => window.ulvaren.message() !== null, null, { timeout: 120000 });
  assert.equal(await page.evaluate(() => window.ulvaren.message()), 'You completed all levels!');
  const won = await state();
  assert.equal(won.FHeroDead, false);
  await page.click('#message-ok');
  await waitFor('the end of the game', (s) => s === null);
  await page.click('#again');
  await waitFor('the episode again', (s) => s && s.FState === 'gsTitle');
});

test('the page\'s audio graph plays the start and the jump, rests in silence, and M mutes', async () => {
  await waitFor('the title', (s) => s && s.FState === 'gsTitle');
  const names = () => page.evaluate(() => window.ulvarenSound.played().map((p) => p.name));
  await tap('Enter');
  await waitFor('play', (s) => s && s.FState === 'gsPlaying' && s.FLoaded);
  await page.waitForFunction(() => window.ulvarenSound.played().some((p) => p.name === 'start'), null,
    { timeout: 5000 });
  assert.ok(!(await names()).includes('jump'), 'a jump sound before the jump');
  // Once the start has sounded, the quiet graph rests; the jump wakes it.
  await page.waitForFunction(() => window.ulvarenSound.contextState() === 'suspended', null, { timeout: 10000 });
  await tap('ArrowUp');
  await page.waitForFunction(() => window.ulvarenSound.played().some((p) => p.name === 'jump'), null,
    { timeout: 5000 });
  await page.waitForFunction(() => window.ulvarenSound.contextState() === 'running', null, { timeout: 5000 });
  await tap('m');
  assert.equal(await page.evaluate(() => window.ulvarenSound.muted()), true);
  await tap('m');
  assert.equal(await page.evaluate(() => window.ulvarenSound.muted()), false);
  await tap('Escape');
  await waitFor('the end of the game', (s) => s === null);
  await page.click('#again');
  await waitFor('the episode again', (s) => s && s.FState === 'gsTitle');
});

test('Enter starts the game, Right moves the hero, Escape ends the game', async () => {
  await tap('Enter');
  const started = await waitFor('play', (s) => s && s.FState === 'gsPlaying' && s.FLoaded);
  await page.keyboard.down('ArrowRight');
  const moved = await waitFor('the hero to walk right', (s) => s && s.FX >= started.FX + 10);
  await page.keyboard.up('ArrowRight');
  assert.ok(moved.FX > started.FX);

  await tap('Escape');
  await waitFor('the end of the game', (s) => s === null);
  assert.equal(await page.evaluate(() => window.ulvaren.running()), false);
});

test('opened game folders with faults show their messages in the dialog', async () => {
  const cases = [
    { what: 'no LEVEL1.SF!', level: null, message: (text) => text === 'File LEVEL1.SF! not found' },
    { what: 'a LEVEL1.SF! cut short', level: 50, message: (text) => text.startsWith('LEVEL1.SF!: ') },
  ];
  for (const c of cases) {
    // Chosen with the page's folder picker, as a player would.
    const folder = mkdtempSync(join(tmpdir(), 'ulvaren-folder-'));
    copyFileSync(join(gameDir, 'VORNACK.PIC'), join(folder, 'VORNACK.PIC'));
    if (c.level !== null) {
      for (const list of ['LEVEL1.STF', 'LEVEL1.ITM']) copyFileSync(join(gameDir, list), join(folder, list));
      writeFileSync(join(folder, 'LEVEL1.SF!'), readFileSync(join(gameDir, 'LEVEL1.SF!')).subarray(0, c.level));
    }
    await page.setInputFiles('#folder', folder);
    await waitFor(`the game with ${c.what}`, (s) => s && s.FState === 'gsTitle');
    await tap('Enter');
    await page.waitForFunction(() => window.ulvaren.message() !== null, null, { timeout: 15000 });
    const text = await page.evaluate(() => window.ulvaren.message());
    assert.ok(c.message(text), `${c.what}: "${text}"`);
    // Whatever the game says next (a damaged level may be followed by
    // others' messages, as on the desktop) is closed the same way.
    let quietSince = Date.now();
    for (const deadline = Date.now() + 15000; await state() !== null && Date.now() - quietSince < 1000;) {
      assert.ok(Date.now() < deadline, 'the dialog keeps coming back');
      if (await page.evaluate(() => window.ulvaren.message()) !== null) {
        await page.click('#message-ok');
        quietSince = Date.now();
      }
      await page.waitForTimeout(50);
    }
    rmSync(folder, { recursive: true, force: true });
  }
  // The page's button leaves whatever runs for the bundled episode.
  await page.click('#again');
  await waitFor('the episode again', (s) => s && s.FState === 'gsTitle');
});

test('a gamepad starts the game, walks, jumps and ends it', async () => {
  // A pad the test holds the buttons of, in the browser's standard layout.
  await page.evaluate(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.testPad = { buttons, axes: [0, 0, 0, 0], connected: true, mapping: 'standard', index: 0, id: 'test pad' };
    Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [window.testPad] });
  });
  // As the browser tells of a real pad: at a poll while the page listens.
  await page.evaluate(async () => {
    const status = document.getElementById('status');
    for (let i = 0; i < 100 && !status.textContent.startsWith('Gamepad connected'); ++i) {
      window.dispatchEvent(new Event('gamepadconnected'));
      await new Promise((done) => setTimeout(done, 100));
    }
  });
  const hold = (button, pressed) => page.evaluate(([b, p]) => { window.testPad.buttons[b].pressed = p; }, [button, pressed]);
  const press = async (button) => {
    await hold(button, true);
    await page.waitForTimeout(120);
    await hold(button, false);
  };
  const start = 9;
  const back = 8;
  const a = 0;
  const right = 15;

  await press(start);
  const started = await waitFor('play', (s) => s && s.FState === 'gsPlaying' && s.FLoaded);
  await hold(right, true);
  await waitFor('the hero to walk right', (s) => s && s.FX >= started.FX + 10);
  await hold(right, false);
  await hold(a, true);
  await waitFor('a jump', (s) => s && s.FHeroJump);
  await hold(a, false);
  await press(back);
  await waitFor('the end of the game', (s) => s === null);

  await page.evaluate(() => { delete navigator.getGamepads; });
  await page.click('#again');
});

test('Alt+Enter and the page\'s button switch to the browser\'s full screen with the letterbox, and back', async () => {
  await waitFor('the settled title', (s) => s && s.FState === 'gsTitle' && s.FFadeStep === 64);
  const look = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { width: canvas.width, height: canvas.height, screen: [screen.width, screen.height] };
  });
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await tap('Enter');
    await page.keyboard.up('Alt');
  };
  // The client area's size and the picture's rectangle in full screen.
  const letterbox = (cw, ch) => {
    const scale = Math.min(cw / 320, ch / 200);
    const w = Math.trunc(320 * scale);
    const h = Math.trunc(200 * scale);
    return { left: Math.trunc((cw - w) / 2), top: Math.trunc((ch - h) / 2), w, h };
  };
  const barsAreBlack = async (box, cw, ch) => page.evaluate(([b, width, height]) => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const inside = x >= b.left && x < b.left + b.w && y >= b.top && y < b.top + b.h;
        const i = (y * width + x) * 4;
        if (!inside && pixels[i] + pixels[i + 1] + pixels[i + 2] > 0) return false;
      }
    }
    return true;
  }, [box, cw, ch]);

  for (const enter of [altEnter, () => page.click('#fullscreen')]) {
    await enter();
    await waitFor('full screen', (s) => s && s.FFullscreen);
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.waitForTimeout(100);
    const full = await look();
    assert.deepEqual([full.width, full.height], full.screen);
    assert.ok(await barsAreBlack(letterbox(full.width, full.height), full.width, full.height));

    await altEnter();
    await waitFor('the window again', (s) => s && !s.FFullscreen);
    await page.waitForFunction(() => document.fullscreenElement === null);
    // The window's picture fills the client area twice over: the canvas
    // holds the frame at its own size.
    const windowed = await look();
    assert.deepEqual([windowed.width, windowed.height], [320, 200]);
  }
  // Leaving by the browser's own means takes the game along.
  await page.click('#fullscreen');
  await waitFor('full screen', (s) => s && s.FFullscreen);
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.evaluate(() => document.exitFullscreen());
  await waitFor('the game to leave full screen too', (s) => s && !s.FFullscreen);
});

test('once loaded, the page starts again without a network', async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForFunction(() => window.ulvaren && window.ulvaren.running(), null, { timeout: 30000 });
    await waitFor('the title', (s) => s && s.FState === 'gsTitle');
    // The level editor too, reading the game's packed episode.
    const editor = await context.newPage();
    try {
      await editor.goto(page.url().replace(/[^/]*$/, 'editor.html'));
      await editor.waitForFunction(() => window.ulvarenEditor && window.ulvarenEditor.ready(), null, { timeout: 60000 });
      assert.ok((await editor.evaluate(() => window.ulvarenEditor.screens())).length > 1);
    } finally {
      await editor.close();
    }
  } finally {
    await context.setOffline(false);
  }
});
