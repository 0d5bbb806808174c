// SPDX-License-Identifier: MIT
// The page as a player meets it, in Debian's Chromium: the picture fitted to
// phones and large screens, touch controls with several fingers, the focus
// and the pause, playing again, a page opened from a file, and notices.
//   node --test page.test.mjs   with SITE (the built site folder) and
//   GAME_DIR (the desktop's game folder) set.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, serve } from './serve.mjs';

const site = resolve(process.env.SITE ?? '../../build-web/site');
const gameDir = resolve(process.env.GAME_DIR ?? '../../build/bin');
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

let server;
let origin;
let browser;

before(async () => {
  server = serve(site);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page with the game running, in a context of its own.
async function open(options = {}) {
  const context = await browser.newContext({ viewport: { width: 900, height: 900 }, ...options });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.ulvaren && window.ulvaren.running(), null, { timeout: 30000 });
  return { context, page };
}

const state = (page) => page.evaluate(() => window.ulvaren.state());

async function waitFor(page, what, predicate, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await state(page);
    if (predicate(value)) return value;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}; state ${JSON.stringify(value)?.slice(0, 300)}`);
    await new Promise((done) => setTimeout(done, 40));
  }
}

// Ticks come every 30 ms: a key held this long is seen, and a hero who has
// not moved over this long is standing.
const aWhile = 250;

async function tap(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(120);
  await page.keyboard.up(key);
}

// The hero stands over a while in which the game ran: the wolf on the first
// screen goes on with its round meanwhile. A game that ran no tick would show
// a standing hero as well.
async function standsStill(page) {
  const first = await state(page);
  await page.waitForTimeout(aWhile);
  const second = await state(page);
  assert.notDeepEqual(second.enemies, first.enemies, 'no tick ran meanwhile');
  return first.FX === second.FX;
}

// Paused, nothing of the game changes over a while.
async function heldStill(page) {
  const first = await state(page);
  await page.waitForTimeout(aWhile);
  assert.equal(await page.evaluate(() => window.ulvaren.paused()), true, 'the game is not paused');
  return JSON.stringify(await state(page)) === JSON.stringify(first);
}

const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
});

test('the picture fits each viewport in whole pixels of the 8:5 shape, with no sideways scrolling', async () => {
  const cases = [
    // width, height, device pixel ratio, the multiple of 320 by 200 expected in device pixels (0: none fits)
    { width: 320, height: 568, ratio: 2, multiple: 0 },
    { width: 375, height: 667, ratio: 2, multiple: 2 },
    { width: 667, height: 375, ratio: 2, multiple: 3 },
    { width: 1280, height: 800, ratio: 1, multiple: 3 },
    { width: 3840, height: 2160, ratio: 1, multiple: 10 },
  ];
  for (const c of cases) {
    const { context, page } = await open({ viewport: { width: c.width, height: c.height }, deviceScaleFactor: c.ratio });
    const look = await page.evaluate(() => {
      const box = document.getElementById('stage').getBoundingClientRect();
      const help = document.getElementById('help').getBoundingClientRect();
      return { box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height },
        helpRight: help.right, scrollWidth: document.documentElement.scrollWidth };
    });
    const what = `${c.width}x${c.height}@${c.ratio}`;
    assert.ok(look.scrollWidth <= c.width, `${what}: the page is ${look.scrollWidth} px wide`);
    assert.ok(look.box.left >= 0 && look.box.right <= c.width && look.box.bottom <= c.height, `${what}: ${JSON.stringify(look.box)}`);
    assert.ok(look.helpRight <= c.width, `${what}: the key tables stick out`);
    const deviceWidth = Math.round(look.box.width * c.ratio);
    assert.ok(Math.abs(look.box.width * 5 - look.box.height * 8) < 8 / c.ratio, `${what}: not 8:5`);
    if (c.multiple > 0) {
      assert.equal(deviceWidth, 320 * c.multiple, `${what}: ${deviceWidth} device pixels wide`);
    } else {
      assert.ok(deviceWidth >= 0.9 * (c.width - 16) * c.ratio, `${what}: only ${deviceWidth} device pixels wide`);
    }
    await context.close();
  }
});

// Fingers on the touch screen, through the DevTools protocol: every call
// names the fingers down from then on; one left out is lifted.
async function fingers(page) {
  const session = await page.context().newCDPSession(page);
  const centre = async (selector) => {
    const box = await page.locator(selector).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  let down = new Map();
  return async (held) => {
    const points = [];
    for (const [id, selector] of Object.entries(held)) points.push({ id: Number(id), ...(await centre(selector)) });
    const lifted = [...down.values()].filter((point) => !points.some((p) => p.id === point.id));
    if (lifted.length > 0) await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: lifted });
    if (points.some((point) => !down.has(point.id))) {
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    }
    down = new Map(points.map((point) => [point.id, point]));
  };
}

test('a phone shows the whole picture and plays the first screen by touch alone, walking and jumping at once', async () => {
  const { context, page } = await open({ viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  assert.equal(await page.locator('#touch').isVisible(), false, 'touch controls before any touch');
  const touch = await fingers(page);
  await touch({ 1: '#screen' });
  await touch({});
  await page.locator('#touch').waitFor({ state: 'visible' });
  const fits = await page.evaluate(() => [document.getElementById('stage'), ...document.querySelectorAll('#touch button')]
    .every((element) => {
      const box = element.getBoundingClientRect();
      return box.left >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
    }) && document.documentElement.scrollWidth <= innerWidth);
  assert.ok(fits, 'the picture and its controls fit the phone');

  const button = (key) => `#touch [data-key="${key}"]`;
  await touch({ 1: button(13) });
  const started = await waitFor(page, 'play', (s) => s && s.FState === 'gsPlaying' && s.FLoaded);
  await touch({});
  // The wolf ahead is shot first.
  await touch({ 1: button(32) });
  await waitFor(page, 'the wolf to die', (s) => s.enemies.every((enemy) => enemy.EDead));
  await touch({});
  // One finger walks; a second jumps the crate without the first letting go.
  await touch({ 1: button(39) });
  await waitFor(page, 'the walk to the crate', (s) => s.FX >= started.FX + 108);
  await touch({ 1: button(39), 2: button(38) });
  const jumping = await waitFor(page, 'a jump', (s) => s.FHeroJump);
  await touch({ 1: button(39) });
  const later = await waitFor(page, 'the jump to carry on forward', (s) => s.FX > jumping.FX + 5);
  assert.equal(later.FHeroDead, false);
  // Past the right edge he starts the next screen at its left.
  await waitFor(page, 'the second screen', (s) => s.FX < later.FX - 100 || s.FHeroDead);
  await touch({});
  assert.equal((await state(page)).FHeroDead, false);
  await context.close();
});

test('losing the focus lets every key go; a hidden tab pauses; the pause keeps the picture and shows the word', async () => {
  const { context, page } = await open({ viewport: { width: 900, height: 300 } });
  await waitFor(page, 'the settled title', (s) => s && s.FState === 'gsTitle' && s.FFadeStep === 64);
  // Keys of the game never scroll the page, though it has room to.
  for (const key of ['PageDown', 'End', 'Space', 'ArrowDown']) await tap(page, key);
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');

  await tap(page, 'Enter');
  await waitFor(page, 'play', (s) => s && s.FState === 'gsPlaying' && s.FLoaded);
  // Paused, the picture stays as it was and the word is over it, not in it;
  // after the pause, in as long again, the wolf walks on in the picture.
  await tap(page, 'p');
  await page.waitForFunction(() => window.ulvaren.paused());
  const before = await canvasPixels(page);
  assert.equal(await page.locator('#paused').isVisible(), true);
  assert.equal(await page.title(), 'Ulvaren (paused)');
  await page.waitForTimeout(aWhile);
  assert.ok((await canvasPixels(page)).every((value, i) => value === before[i]), 'the canvas changed while paused');
  await page.click('#pause');
  await page.waitForFunction(() => !window.ulvaren.paused());
  assert.equal(await page.locator('#paused').isVisible(), false);
  await page.waitForTimeout(aWhile);
  assert.ok((await canvasPixels(page)).some((value, i) => value !== before[i]), 'the picture stands still after the pause');

  const walkThenLose = async (lose, standing) => {
    await page.keyboard.down('ArrowRight');
    const walking = await state(page);
    await waitFor(page, 'a walk', (s) => s.FX > walking.FX + 3);
    await lose();
    assert.ok(await standing(page), 'the hero walks on');
    await page.keyboard.up('ArrowRight');
  };
  await walkThenLose(() => page.evaluate(() => window.dispatchEvent(new Event('blur'))), standsStill);
  assert.equal(await page.evaluate(() => window.ulvaren.paused()), false, 'a blur alone pauses');

  await walkThenLose(() => page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }), heldStill);
  assert.equal(await page.evaluate(() => window.ulvaren.paused()), true, 'a hidden tab goes on');
  await page.evaluate(() => { delete document.visibilityState; });
  // Keys pressed while paused are held back; Pause goes on.
  await page.keyboard.down('ArrowRight');
  assert.ok(await heldStill(page));
  await tap(page, 'Pause');
  await page.waitForFunction(() => !window.ulvaren.paused());
  assert.ok(await standsStill(page), 'a key pressed during the pause walks');
  await page.keyboard.up('ArrowRight');
  await context.close();
});

test('the end of a game offers to play again, by the button and by Enter', async () => {
  const { context, page } = await open();
  // A jump over the crate into the first wolf: the death animation to "Game Over".
  const fault = await page.evaluate(() => window.ulvaren.playScript(
    'tick 3\ndown Enter\ntick 1\nup Enter\ntick 2\ndown Right\ntick 100\ndown Up\ntick 1\nup Up\ntick 300\n'));
  assert.equal(fault, '');
  await page.waitForFunction(() => window.ulvaren.message() === 'Game Over', null, { timeout: 60000 });
  await page.click('#message-ok');
  await waitFor(page, 'the end of the game', (s) => s === null);
  assert.equal(await page.locator('#replay').isVisible(), true);
  await tap(page, 'Enter');
  await waitFor(page, 'a new game', (s) => s && s.FState === 'gsTitle');
  await tap(page, 'Enter');
  await waitFor(page, 'the first level', (s) => s && s.FState === 'gsPlaying' && s.FLoaded && s.FSceNum === 1);
  await tap(page, 'Escape');
  await waitFor(page, 'the end of the game', (s) => s === null);
  await page.click('#replay');
  await waitFor(page, 'a new game', (s) => s && s.FState === 'gsTitle');
  assert.equal(await page.locator('#replay').isVisible(), false);
  await context.close();
});

test('a folder without sprites or title picture says so on the page, and playing again uses the same folder', async () => {
  const { context, page } = await open();
  const folder = mkdtempSync(join(tmpdir(), 'ulvaren-folder-'));
  for (const name of ['LEVEL1.SF!', 'LEVEL1.STF', 'LEVEL1.ITM']) copyFileSync(join(gameDir, name), join(folder, name));
  const notices = () => page.locator('#notices li span').allTextContents();
  try {
    await page.setInputFiles('#folder', folder);
    await page.waitForFunction(() => document.querySelectorAll('#notices li').length === 1);
    assert.match((await notices())[0], /VORNACK\.PIC/);
    await tap(page, 'Enter');
    await page.waitForFunction(() => document.querySelectorAll('#notices li').length === 2);
    assert.match((await notices())[1], /SPRITES\.NEW/);
    await page.locator('#notices li button').first().click();
    assert.equal((await notices()).length, 1, 'a dismissed notice stays');
    await tap(page, 'Escape');
    await waitFor(page, 'the end of the game', (s) => s === null);
    await tap(page, 'Enter');
    await page.waitForFunction(() => document.querySelectorAll('#notices li').length === 2);
    assert.match((await notices())[1], /VORNACK\.PIC/);
  } finally {
    rmSync(folder, { recursive: true, force: true });
    await context.close();
  }
});

test('opened from a file, the page says how to serve it instead of loading', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`file://${join(site, 'index.html')}`);
  const text = await page.locator('#status').textContent();
  assert.match(text, /python3 -m http\.server --bind 127\.0\.0\.1 8000/);
  assert.equal(await page.evaluate(() => document.querySelector('script[src="ulvaren.js"]')), null);
  await context.close();
});
