// SPDX-License-Identifier: MIT
// The level editor in Debian's Chromium: a level drawn with the mouse, its
// warnings as they come and go, a play-test of it, the saved files against
// the level tool's build, every bundled level saved unchanged, and undo.
//   node --test editor.test.mjs   with SITE (the built site folder), GAME_DIR
//   (the desktop's game folder) and LEVEL_TOOL (the desktop's ulvaren-level).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, serve } from './serve.mjs';

const site = resolve(process.env.SITE ?? '../../build-web/site');
const gameDir = resolve(process.env.GAME_DIR ?? '../../build/bin');
const levelTool = resolve(process.env.LEVEL_TOOL ?? join(gameDir, 'ulvaren-level'));
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

let server;
let browser;
let context;
let page;
let work;

before(async () => {
  server = serve(site);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
  context = await browser.newContext({ viewport: { width: 1400, height: 1000 }, acceptDownloads: true });
  page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/editor.html`);
  await page.waitForFunction(() => window.ulvarenEditor && window.ulvarenEditor.ready(), null, { timeout: 60000 });
  work = mkdtempSync(join(tmpdir(), 'ulvaren-editor-'));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const editor = (call, ...args) => page.evaluate(([c, a]) => window.ulvarenEditor[c](...a), [call, args]);

// The page point at the middle of a cell of the screen.
async function cell(col, row) {
  const box = await page.locator('#view').boundingBox();
  return { x: box.x + ((col * 31 + 15) * box.width) / 320, y: box.y + ((row * 24 + 12) * box.height) / 200 };
}
async function point(x, y) {
  const box = await page.locator('#view').boundingBox();
  return { x: box.x + (x * box.width) / 320, y: box.y + (y * box.height) / 200 };
}
async function drag(from, to, button = 'left') {
  const a = await cell(...from);
  const b = await cell(...to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down({ button });
  await page.mouse.move((a.x + b.x) / 2, (a.y + b.y) / 2, { steps: 4 });
  await page.mouse.move(b.x, b.y, { steps: 4 });
  await page.mouse.up({ button });
}
const tool = (name) => page.click(`#tools [data-tool=${name}]`);
const tile = (label) => page.click(`#tiles button:has-text("${label}")`);

// Stored entries of a zip, by name.
function unzip(bytes) {
  const files = new Map();
  for (let at = 0; bytes.readUInt32LE(at) === 0x04034B50;) {
    const size = bytes.readUInt32LE(at + 18);
    const nameLength = bytes.readUInt16LE(at + 26);
    const extra = bytes.readUInt16LE(at + 28);
    const name = bytes.subarray(at + 30, at + 30 + nameLength).toString();
    const start = at + 30 + nameLength + extra;
    files.set(name, bytes.subarray(start, start + size));
    at = start + size;
  }
  return files;
}

async function waitForFinding(what, present, screen, pattern) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const findings = await editor('findings');
    const found = findings.some((f) => f.screen === screen && pattern.test(f.text));
    if (found === present) return findings;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}: ${JSON.stringify(findings)}`);
    await page.waitForTimeout(100);
  }
}

// Starts "Play from this screen" on the screen of that index; the frame of
// the game once the game runs.
async function startPlayTest(screen) {
  await page.click(`#screen-list button >> nth=${screen}`);
  await page.click('#play');
  let frame = null;
  while (!frame) {
    await page.waitForTimeout(50);
    frame = page.frame({ url: /editor-play\.html/ });
  }
  await frame.waitForFunction(() => {
    const s = window.ulvarenPlay && window.ulvarenPlay.state();
    return s && s.FState === 'gsPlaying' && s.FLoaded;
  }, null, { timeout: 30000 });
  return frame;
}

// Starts "Play from this screen" on screen 1 and plays it with key events:
// Right held, Up at the pit's edge. True when the hero reaches screen 2
// (keys still held), false when play ended before.
async function playToTheSecondScreen() {
  const frame = await startPlayTest(0);
  await page.frameLocator('#game').locator('canvas').click();
  await page.keyboard.down('ArrowRight');
  // A take-off at x 136 to 140 clears the one-tile pit at x 155 (measured
  // with the replay runner); he walks 5 px a tick, so from x 140 only. The
  // page presents a picture after every tick that moves him: the picture
  // showing him there is the moment, and the press made as soon as the
  // program has handed back is read before the next tick, however late the
  // ticks run. Let go two ticks later.
  await frame.evaluate(() => new Promise((done) => {
    const page = Module.ulvarenPage;
    const present = page.present;
    const press = (type) => window.dispatchEvent(new KeyboardEvent(type, { key: 'ArrowUp', code: 'ArrowUp' }));
    let held = -1;
    page.present = (...picture) => {
      present(...picture);
      queueMicrotask(() => {
        if (held < 0 && (window.ulvarenPlay.state()?.FX ?? 0) >= 137) {
          press('keydown');
          held = 0;
        } else if (held >= 0 && ++held === 2) {
          press('keyup');
          page.present = present;
          done();
        }
      });
    };
  }));
  await page.waitForFunction(() => {
    const play = document.getElementById('game').contentWindow.ulvarenPlay;
    return !document.getElementById('playtest').open || (play && play.screen() === 1);
  }, null, { timeout: 15000 });
  const onSecond = await page.evaluate(() => document.getElementById('playtest').open);
  await page.keyboard.up('ArrowRight');
  return onSecond;
}

test('a level drawn with the mouse: warnings as it changes, play-tested, saved as the tool builds it, undone', async (t) => {
  const start = await editor('screens');
  assert.ok(start.length > 1, 'level 1 opens with its screens');

  // One screen left, cleared, a floor laid with a pit two tiles wide.
  for (let i = 1; i < start.length; i += 1) await page.click('#remove');
  await tool('rect');
  await tile('0 free');
  await drag([0, 0], [9, 7]);
  await page.click('#tiles button >> nth=1');
  await drag([0, 7], [9, 7]);
  await tool('erase');
  await drag([4, 7], [5, 7]);
  // The enemies the screen kept, taken off with the right button.
  await tool('enemy');
  for (const [x, y] of (await editor('screens'))[0].enemies) {
    const at = await point(x + 20, y + 12);
    await page.mouse.click(at.x, at.y, { button: 'right' });
  }
  // A second screen with a ledge and an enemy.
  await page.click('#add');
  await tool('rect');
  await page.click('#tiles button >> nth=1');
  await drag([6, 4], [8, 4]);
  await page.click('#types button >> nth=0');
  const spot = await cell(2, 6);
  await page.mouse.click(spot.x, spot.y);

  const drawn = await editor('screens');
  assert.equal(drawn.length, 2);
  assert.deepEqual(drawn[0].tiles.slice(70), [1, 1, 1, 1, 0, 0, 1, 1, 1, 1]);
  assert.deepEqual(drawn[0].tiles.slice(0, 70), new Array(70).fill(0));
  assert.deepEqual(drawn[0].enemies, []);
  assert.deepEqual(drawn[1].tiles.slice(46, 49), [1, 1, 1]);
  assert.equal(drawn[1].enemies.length, 1);
  assert.equal(drawn[1].enemies[0][1], 144, 'the enemy stands on the floor row');

  // Too wide: the exit of screen 1 is out of reach; one tile narrower, it is not.
  const wide = await waitForFinding('the unreachable exit', true, 1, /cannot reach the exit/);
  assert.ok(wide.find((f) => f.screen === 1 && /cannot reach the exit/.test(f.text)).place, 'marked at its place');
  await page.click('#screen-list button >> nth=0');
  await tool('paint');
  const pit = await cell(4, 7);
  await page.mouse.click(pit.x, pit.y);
  const narrow = await waitForFinding('the exit in reach again', false, 1, /cannot reach the exit/);
  // What else the check says of the screen comes along as it is, in place:
  // here how tight the jump over the pit is.
  const tight = narrow.find((f) => f.screen === 1 && /take-off window/.test(f.text));
  assert.ok(tight && tight.place, JSON.stringify(narrow));
  assert.deepEqual((await editor('screens'))[0].tiles.slice(70), [1, 1, 1, 1, 1, 0, 1, 1, 1, 1]);

  // Play-tested from screen 1 with key events: Right held, Up at the pit's
  // edge, until the hero is on screen 2; Escape returns to the editor.
  assert.ok(await playToTheSecondScreen(), `the hero reaches screen 2 in the play-test: ${await page.textContent('#status')}`);
  // Held over a tick or two, as a player's key is.
  await page.keyboard.down('Escape');
  await page.waitForTimeout(120);
  await page.keyboard.up('Escape');
  await page.waitForFunction(() => !document.getElementById('playtest').open, null, { timeout: 10000 });
  assert.equal(await editor('current'), 1, 'back in the editor at the screen where play ended');
  const path = await editor('trail', 0);
  assert.ok(path.length > 10 && Math.max(...path.map(([x]) => x)) > 270 && Math.min(...path.map(([, y]) => y)) < 100,
    'the path the hero took on screen 1, jump and all, is kept to be drawn');

  // Saved as a download: the scenario file is what the level tool builds of
  // the saved source.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const zipPath = join(work, 'level.zip');
  await download.saveAs(zipPath);
  const files = unzip(readFileSync(zipPath));
  assert.deepEqual([...files.keys()], ['level1.lvl', 'LEVEL1.SF!']);
  writeFileSync(join(work, 'level1.lvl'), files.get('level1.lvl'));
  const built = join(work, 'built.SF!');
  const run = spawnSync(levelTool, ['build', join(work, 'level1.lvl'), built], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  assert.ok(readFileSync(built).equals(files.get('LEVEL1.SF!')), 'the saved LEVEL1.SF! is the tool\'s build');
  assert.equal(await editor('dirty'), false);

  // Every change undone, one at a time, back to the level as it opened.
  const changes = await editor('undoCount');
  t.diagnostic(`${changes} changes to undo`);
  assert.ok(changes >= 10, `${changes} changes`);
  for (let i = 0; i < changes; i += 1) await page.click('#undo');
  assert.ok(await page.locator('#undo').isDisabled());
  assert.deepEqual(await editor('screens'), start);
  await page.keyboard.press('Control+y');
  const redone = await editor('screens');
  assert.equal(redone.length, start.length - 1, 'redo takes the first change again');

  // Unsaved, the change asks before the page goes, and is back after it.
  const asked = new Promise((done) => page.once('dialog', async (dialog) => {
    done(dialog.type());
    await dialog.accept();
  }));
  await page.reload();
  assert.equal(await asked, 'beforeunload');
  await page.waitForFunction(() => window.ulvarenEditor && window.ulvarenEditor.ready(), null, { timeout: 60000 });
  assert.deepEqual(await editor('screens'), redone);
});

test('every bundled level saved unchanged gives the same files as the level tool; a new level takes its lists', async () => {
  const levels = readdirSync(gameDir).map((name) => /^LEVEL(\d+)\.SF!$/.exec(name)).filter(Boolean)
    .map((m) => Number(m[1])).sort((a, b) => a - b);
  assert.ok(levels.length >= 3);
  for (const level of levels) {
    await page.evaluate((n) => { localStorage.clear(); window.ulvarenEditor.open(n); }, level);
    assert.equal(await editor('level'), level);
    const files = await editor('savedFiles');
    const scenario = Buffer.from(files[1].data);
    assert.ok(scenario.equals(readFileSync(join(gameDir, `LEVEL${level}.SF!`))), `LEVEL${level}.SF! unchanged`);
    const dump = spawnSync(levelTool, ['dump', join(gameDir, `LEVEL${level}.SF!`)], { encoding: 'utf8' });
    assert.equal(Buffer.from(files[0].data).toString(), dump.stdout, `level${level}.lvl is the tool's dump`);
  }

  // A new level after the last takes the lists of the level shown, and
  // saving writes them with it.
  const last = levels[levels.length - 1];
  await page.click('#new');
  assert.equal(await editor('level'), last + 1);
  assert.equal((await editor('screens')).length, 1);
  const files = await editor('savedFiles');
  assert.deepEqual(files.map((f) => f.name), [`level${last + 1}.lvl`, `LEVEL${last + 1}.SF!`,
    `LEVEL${last + 1}.STF`, `LEVEL${last + 1}.ITM`]);
  assert.ok(Buffer.from(files[3].data).equals(readFileSync(join(gameDir, `LEVEL${last}.ITM`))));

  // Where the browser can write into a chosen folder, the same files go
  // there (the folder picker stood in for by one that keeps what is written).
  const written = await page.evaluate(async () => {
    const kept = {};
    window.showDirectoryPicker = async () => ({
      getFileHandle: async (name, options) => {
        if (!(name in kept) && !options?.create) throw new DOMException(name, 'NotFoundError');
        return {
          getFile: async () => new File([new Uint8Array(kept[name] ?? [])], name),
          createWritable: async () => ({ write: async (data) => { kept[name] = Array.from(data); }, close: async () => {} }),
        };
      },
    });
    document.getElementById('save-folder').click();
    for (let i = 0; i < 100 && Object.keys(kept).length < 4; i += 1) await new Promise((done) => setTimeout(done, 20));
    return kept;
  });
  assert.deepEqual(Object.keys(written), files.map((f) => f.name));
  assert.deepEqual(written[files[1].name], files[1].data);

  // A folder with a level cut short opens as far as it is whole, with the
  // game's message, and a screen to start from.
  const folder = ['LEVEL1.STF', 'LEVEL1.ITM', 'VORNACK.PIC'].map((name) => ({ path: name, data: readFileSync(join(gameDir, name)) }));
  folder.push({ path: 'LEVEL1.SF!', data: readFileSync(join(gameDir, 'LEVEL1.SF!')).subarray(0, 50) });
  for (const name of readdirSync(join(gameDir, 'SPRITES.NEW'))) {
    folder.push({ path: 'SPRITES.NEW/' + name, data: readFileSync(join(gameDir, 'SPRITES.NEW', name)) });
  }
  await page.evaluate((list) => window.ulvarenEditor.openFiles(list.map((f) => ({ path: f.path, data: new Uint8Array(f.data) }))),
    folder.map((f) => ({ path: f.path, data: Array.from(f.data) })));
  assert.equal(await page.textContent('#faults'), 'LEVEL1.SF!: screen 1: record cut short in the tile map (50 of 80 bytes)');
  assert.equal((await editor('screens')).length, 1);
});

// A game folder as files for the page: the bundled level 1 with its lists,
// the sprites, and these files besides.
function folderWith(extra) {
  const files = ['LEVEL1.STF', 'LEVEL1.ITM', 'LEVEL1.SF!', 'VORNACK.PIC'].map((name) => ({ path: name, data: readFileSync(join(gameDir, name)) }));
  for (const name of readdirSync(join(gameDir, 'SPRITES.NEW'))) {
    files.push({ path: 'SPRITES.NEW/' + name, data: readFileSync(join(gameDir, 'SPRITES.NEW', name)) });
  }
  return files.concat(extra).map((f) => ({ path: f.path, data: Array.from(f.data) }));
}

// Screen tiles: row 6 as given ('#' for tile 1), a floor of tile 1 below.
function screenRecord(row6) {
  const bytes = Buffer.alloc(81);
  [...row6].forEach((c, col) => { bytes[60 + col] = c === '#' ? 1 : 0; });
  bytes.fill(1, 70, 80);
  return bytes;
}

test('play from a later screen of a later level: the game is at that level, the hero walks in as from the screen before', async () => {
  // Level 2: a step up to the exit, then an open floor.
  const level2 = Buffer.concat([screenRecord('.....#####'), screenRecord('..........')]);
  const folder = folderWith([
    { path: 'LEVEL2.SF!', data: level2 },
    { path: 'LEVEL2.STF', data: readFileSync(join(gameDir, 'LEVEL2.STF')) },
    { path: 'LEVEL2.ITM', data: readFileSync(join(gameDir, 'LEVEL2.ITM')) },
  ]);
  await page.evaluate((list) => {
    localStorage.clear();
    window.ulvarenEditor.openFiles(list.map((f) => ({ path: f.path, data: new Uint8Array(f.data) })));
    window.ulvarenEditor.open(2);
  }, folder);
  assert.equal(await editor('level'), 2);
  const frame = await startPlayTest(1);
  const s = await frame.evaluate(() => window.ulvarenPlay.state());
  // Up the step he stands at y 119 when he leaves screen 1; the level is
  // level 2, with its own lists.
  assert.deepEqual([s.FSceNum, s.FX, s.FY, s.FHeroJump, s.FHeroDead], [2, 20, 119, false, false]);
  assert.equal(s.FSprCount, readFileSync(join(gameDir, 'LEVEL2.ITM'), 'latin1').split(/[ \r\n]+/).filter(Boolean).length);
  await page.frameLocator('#game').locator('canvas').click();
  await page.keyboard.down('Escape');
  await page.waitForTimeout(120);
  await page.keyboard.up('Escape');
  await page.waitForFunction(() => !document.getElementById('playtest').open, null, { timeout: 10000 });
  assert.equal(await editor('current'), 1);
});

test('a folder the browser hands over is opened and saved into again, asking to write once', async () => {
  const folder = folderWith([]);
  const calls = await page.evaluate(async (list) => {
    localStorage.clear();
    const state = { picks: 0, requests: 0, granted: false, written: {} };
    const directory = (name) => ({ kind: 'directory', name, children: new Map() });
    const root = directory('game');
    for (const f of list) {
      const parts = f.path.split('/');
      let dir = root;
      for (const part of parts.slice(0, -1)) {
        if (!dir.children.has(part)) dir.children.set(part, directory(part));
        dir = dir.children.get(part);
      }
      const name = parts[parts.length - 1];
      dir.children.set(name, { kind: 'file', name, getFile: async () => new Blob([new Uint8Array(f.data)]) });
    }
    const handle = (dir) => ({
      kind: 'directory',
      name: dir.name,
      async* entries() {
        for (const [name, child] of dir.children) yield [name, child.kind === 'directory' ? handle(child) : child];
      },
      getFileHandle: async (name, options) => {
        if (!dir.children.has(name)) {
          if (!options?.create) throw new DOMException(name, 'NotFoundError');
          dir.children.set(name, { kind: 'file', name, getFile: async () => new Blob([]) });
        }
        const child = dir.children.get(name);
        return {
          getFile: () => child.getFile(),
          createWritable: async () => ({
            write: async (data) => {
              state.written[name] = (state.written[name] ?? 0) + 1;
              state.last = { name, data: Array.from(data) };
              child.getFile = async () => new Blob([data]);
            },
            close: async () => {},
          }),
        };
      },
      queryPermission: async () => (state.granted ? 'granted' : 'prompt'),
      requestPermission: async () => { state.requests += 1; state.granted = true; return 'granted'; },
    });
    window.showDirectoryPicker = async () => { state.picks += 1; return handle(root); };
    window.pickerState = state;
    return state.picks;
  }, folder);
  assert.equal(calls, 0);
  await page.click('#open');
  await page.waitForFunction(() => window.ulvarenEditor.ready() && window.pickerState.picks === 1
    && document.getElementById('status').textContent.startsWith('LEVEL1.SF!'), null, { timeout: 20000 });
  assert.equal(await page.textContent('#save-folder'), 'Save into the folder');
  // A change, saved twice: into the folder opened, with one question.
  await tool('paint');
  const spot = await cell(3, 2);
  await page.mouse.click(spot.x, spot.y);
  for (let i = 1; i <= 2; i += 1) {
    await page.click('#save-folder');
    await page.waitForFunction((n) => window.pickerState.written['LEVEL1.SF!'] === n, i, { timeout: 10000 });
  }
  const state = await page.evaluate(() => window.pickerState);
  assert.equal(state.picks, 1, 'the folder is not asked for again');
  assert.equal(state.requests, 1, 'the right to write is asked for once');
  assert.deepEqual(Object.keys(state.written).sort(), ['LEVEL1.SF!', 'level1.lvl']);
  const files = await editor('savedFiles');
  assert.deepEqual(state.last, { name: 'LEVEL1.SF!', data: files[1].data });
  assert.equal(await editor('dirty'), false);
  assert.match(await page.textContent('#status'), /^Saved into the folder game: level1\.lvl, LEVEL1\.SF!\.$/);
});

test('touch paints: a tap paints a tile, a drag paints the cells it crosses, as one change', async () => {
  const touchContext = await browser.newContext({ viewport: { width: 1400, height: 1000 }, hasTouch: true });
  const touchPage = await touchContext.newPage();
  try {
    await touchPage.goto(page.url());
    await touchPage.waitForFunction(() => window.ulvarenEditor && window.ulvarenEditor.ready(), null, { timeout: 60000 });
    await touchPage.evaluate(() => localStorage.clear());
    const cdp = await touchContext.newCDPSession(touchPage);
    const box = await touchPage.locator('#view').boundingBox();
    const at = (col, row) => ({ x: box.x + ((col * 31 + 15) * box.width) / 320, y: box.y + ((row * 24 + 12) * box.height) / 200 });
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const value = (screens, col, row) => screens[1].tiles[row * 10 + col];
    // A new screen after the first: a floor and nothing else.
    await touchPage.click('#add');
    await touchPage.click('#tools [data-tool=paint]');
    await touchPage.click('#tiles button >> nth=1');
    const before = await touchPage.evaluate(() => window.ulvarenEditor.screens());
    const undos = await touchPage.evaluate(() => window.ulvarenEditor.undoCount());
    // A tap.
    await touch('touchStart', [at(1, 1)]);
    await touch('touchEnd', []);
    // A drag along row 2 from column 2 to column 6.
    await touch('touchStart', [at(2, 2)]);
    for (let col = 2; col <= 6; col += 0.5) await touch('touchMove', [at(col, 2)]);
    await touch('touchEnd', []);
    const after = await touchPage.evaluate(() => window.ulvarenEditor.screens());
    assert.equal(value(after, 1, 1), 1);
    for (let col = 2; col <= 6; col += 1) assert.equal(value(after, col, 2), 1, `column ${col}`);
    assert.deepEqual(after[1].tiles.filter((v) => v !== 0).length, before[1].tiles.filter((v) => v !== 0).length + 6,
      'those cells and no other');
    assert.equal(await touchPage.evaluate(() => window.ulvarenEditor.undoCount()), undos + 2, 'a tap and a drag, two changes');
  } finally {
    await touchContext.close();
  }
});

// A folder in the page's private file system, standing in for one the maker
// picks: real handles, files and times. files as folderWith gives them.
async function privateFolder(name, files) {
  await page.evaluate(async ([folderName, list]) => {
    const root = await navigator.storage.getDirectory();
    await root.removeEntry(folderName, { recursive: true }).catch(() => {});
    const dir = await root.getDirectoryHandle(folderName, { create: true });
    for (const f of list) {
      const parts = f.path.split('/');
      let at = dir;
      for (const part of parts.slice(0, -1)) at = await at.getDirectoryHandle(part, { create: true });
      const writable = await (await at.getFileHandle(parts[parts.length - 1], { create: true })).createWritable();
      await writable.write(new Uint8Array(f.data));
      await writable.close();
    }
  }, [name, files]);
}

// Opens the private folder through "Open a game folder", as the picker
// hands it over; the status once its first level is open.
async function openPrivateFolder(name) {
  await page.evaluate((folderName) => {
    document.getElementById('status').textContent = '';
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle(folderName);
  }, name);
  await page.click('#open');
  await page.waitForFunction(() => /^LEVEL1\.SF!: /.test(document.getElementById('status').textContent), null, { timeout: 20000 });
  return page.textContent('#status');
}

async function privateFile(folderName, name) {
  return Buffer.from(await page.evaluate(async ([f, n]) => {
    const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle(f);
    return Array.from(new Uint8Array(await (await (await dir.getFileHandle(n)).getFile()).arrayBuffer()));
  }, [folderName, name]));
}

test('unsaved changes come back to the folder and level they were made in, and name the folder', async () => {
  await page.evaluate(() => localStorage.clear());
  const alpha = Buffer.concat([screenRecord('..........'), screenRecord('..........')]);
  const beta = Buffer.concat([screenRecord('...##.....'), screenRecord('..........'), screenRecord('..........')]);
  await privateFolder('alpha', folderWith([]).filter((f) => f.path !== 'LEVEL1.SF!').concat({ path: 'LEVEL1.SF!', data: Array.from(alpha) }));
  await privateFolder('beta', folderWith([]).filter((f) => f.path !== 'LEVEL1.SF!').concat({ path: 'LEVEL1.SF!', data: Array.from(beta) }));

  await openPrivateFolder('alpha');
  await tool('paint');
  await page.click('#tiles button >> nth=1');
  const spot = await cell(1, 1);
  await page.mouse.click(spot.x, spot.y);
  const edited = await editor('screens');
  assert.equal(edited[0].tiles[11], 1);

  // The next visit opens another folder first, then the one edited.
  page.once('dialog', (dialog) => dialog.accept());
  await page.reload();
  await page.waitForFunction(() => window.ulvarenEditor && window.ulvarenEditor.ready(), null, { timeout: 60000 });
  const betaStatus = await openPrivateFolder('beta');
  assert.doesNotMatch(betaStatus, /unsaved changes/);
  const opened = await editor('screens');
  assert.equal(opened.length, 3, 'the folder\'s own level, not the changes made to another');
  assert.deepEqual(opened[0].tiles.slice(60, 70), [0, 0, 0, 1, 1, 0, 0, 0, 0, 0]);
  assert.equal(await editor('dirty'), false);

  const alphaStatus = await openPrivateFolder('alpha');
  assert.match(alphaStatus, /the unsaved changes of your last visit to the folder alpha are back/);
  assert.deepEqual(await editor('screens'), edited);
});

test('saving into the folder asks before writing over a file changed there since it was opened', async () => {
  // A file changed in the folder behind the editor's back, and what the
  // folder holds of the level after each answer.
  const cases = [
    { what: 'a hand-written level source', name: 'level1.lvl', data: Buffer.from('# kept by hand\n') },
    { what: 'a scenario file rebuilt by a tool', name: 'LEVEL1.SF!', data: Buffer.concat([screenRecord('#.........')]) },
  ];
  for (const { what, name, data } of cases) {
    await page.evaluate(() => localStorage.clear());
    await privateFolder('gamma', folderWith([]));
    await openPrivateFolder('gamma');
    await tool('paint');
    await page.click('#tiles button >> nth=1');
    const spot = await cell(2, 2);
    await page.mouse.click(spot.x, spot.y);
    // Unchanged on disk: written without a question.
    let asked = 0;
    const count = () => { asked += 1; };
    page.on('dialog', count);
    await page.click('#save-folder');
    await page.waitForFunction(() => /^Saved into the folder/.test(document.getElementById('status').textContent), null, { timeout: 10000 });
    page.off('dialog', count);
    assert.equal(asked, 0, `${what}: nothing changed, nothing asked`);

    await page.mouse.click(spot.x + 40, spot.y);
    await page.evaluate(async ([n, bytes]) => {
      const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('gamma');
      const writable = await (await dir.getFileHandle(n, { create: true })).createWritable();
      await writable.write(new Uint8Array(bytes));
      await writable.close();
    }, [name, Array.from(data)]);
    for (const answer of ['dismiss', 'accept']) {
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      let question = 'none';
      const reply = async (dialog) => {
        question = dialog.message();
        await dialog[answer]();
      };
      page.once('dialog', reply);
      await page.click('#save-folder');
      await page.waitForFunction(() => document.getElementById('status').textContent !== '', null, { timeout: 10000 });
      page.off('dialog', reply);
      assert.match(question, new RegExp(name.replace('.', '\\.').replace('!', '\\!') + ' \\(\\d+ bytes, changed .*the folder gamma'), what);
      const onDisk = await privateFile('gamma', name);
      if (answer === 'dismiss') {
        assert.match(await page.textContent('#status'), /^Not saved/, what);
        assert.ok(onDisk.equals(data), `${what}: left as it was`);
        assert.equal(await editor('dirty'), true);
      } else {
        assert.match(await page.textContent('#status'), /^Saved into the folder/, what);
        assert.ok(!onDisk.equals(data), `${what}: written over once agreed to`);
        assert.equal(await editor('dirty'), false);
      }
    }
  }
});

test('a folder is read for the files the game uses only: a huge file beside the levels is named and left unread', async () => {
  const dir = join(work, 'huge');
  mkdirSync(join(dir, 'SPRITES.NEW'), { recursive: true });
  for (const f of folderWith([])) writeFileSync(join(dir, f.path), Buffer.from(f.data));
  writeFileSync(join(dir, 'SPRITES.NEW', 'unlisted.IMG'), Buffer.alloc(100));
  writeFileSync(join(dir, 'notes.txt'), 'level ideas\n');
  // 3 GB that take no room: more than the page could hold in memory.
  const huge = join(dir, 'backup.bin');
  writeFileSync(huge, '');
  truncateSync(huge, 3.2e9);
  await page.evaluate(() => { localStorage.clear(); document.getElementById('status').textContent = ''; });
  await page.setInputFiles('#folder', dir);
  await page.waitForFunction(() => /^LEVEL1\.SF!: /.test(document.getElementById('status').textContent), null, { timeout: 30000 });
  const status = await page.textContent('#status');
  assert.match(status, /\. Not read, as the game does not use them: backup\.bin \(3\.2 GB\), .*\.$/);
  for (const unused of ['SPRITES.NEW/unlisted.IMG (100 bytes)', 'notes.txt (12 bytes)']) assert.ok(status.includes(unused), unused);
  assert.equal(await page.locator('#tiles canvas').count() > 1, true, 'the tiles the list names are read');
});

test('a long level: a change is checked around it at once and the whole level in the background, the page never held up', async (t) => {
  // Every screen has a pit to jump, so every screen has a finding.
  const screens = 200;
  const record = screenRecord('..........');
  record[74] = 0;
  const folder = folderWith([]).filter((f) => f.path !== 'LEVEL1.SF!')
    .concat({ path: 'LEVEL1.SF!', data: Array.from(Buffer.concat(new Array(screens).fill(record))) });
  // The longest the page went without running a timer since the last reset.
  const stall = () => page.evaluate(() => window.beat.longest);
  await page.evaluate(() => {
    window.beat = { last: performance.now(), longest: 0 };
    setInterval(() => {
      const now = performance.now();
      window.beat.longest = Math.max(window.beat.longest, now - window.beat.last);
      window.beat.last = now;
    }, 5);
  });
  const settled = async () => {
    await page.waitForFunction(() => !window.ulvarenEditor.checking(), null, { timeout: 120000 });
    await page.waitForTimeout(50);
  };
  const resetBeat = () => page.evaluate(() => { window.beat.longest = 0; window.beat.last = performance.now(); });

  await page.evaluate((list) => {
    localStorage.clear();
    window.beat.longest = 0;
    window.beat.last = performance.now();
    window.ulvarenEditor.openFiles(list.map((f) => ({ path: f.path, data: new Uint8Array(f.data) })));
  }, folder);
  await settled();
  const opening = await stall();
  const noted = await editor('findings');
  assert.equal(new Set(noted.filter((f) => /take-off window/.test(f.text)).map((f) => f.screen)).size, screens,
    'the whole level is checked');

  // A pit two tiles wide on screen 120: its exit is out of reach.
  await page.click('#screen-list button >> nth=119');
  await resetBeat();
  await tool('erase');
  // The buttons of 200 screens take room above the screen: it is brought into view.
  await page.locator('#view').scrollIntoViewIfNeeded();
  const at = await cell(5, 7);
  await page.mouse.click(at.x, at.y);
  await waitForFinding('the unreachable exit', true, 120, /cannot reach the exit/);
  await settled();
  const change = await stall();
  const background = await editor('findings');

  // The whole check here, as every change ran it before: what the
  // background gave, and how long the page would be held.
  const start = Date.now();
  await editor('check');
  const whole = Date.now() - start;
  assert.deepEqual(await editor('findings'), background);
  t.diagnostic(`${screens} screens: the whole check takes ${whole} ms; the page held up at most ${Math.round(opening)} ms ` +
    `opening the level, ${Math.round(change)} ms for a change`);
  assert.ok(opening < whole / 3 && change < whole / 3, `held up ${opening} and ${change} ms, against ${whole} ms`);
});
