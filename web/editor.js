// SPDX-License-Identifier: MIT
// The level editor's page. Every picture of a screen, every tile and enemy
// picture, the level source, the scenario file and the warnings come from
// the game's and the level tool's own code in ulvaren-editor.wasm; this page
// holds the level being edited, the undo history and the mouse.
'use strict';

var Module = (function () {
  const GW = 320;
  const GH = 200;
  const COLS = 10;
  const ROWS = 8;
  const CELL_W = 31;
  const CELL_H = 24;
  const MAX_ENEMIES = 5;
  const ENEMY_W = 44;
  const ENEMY_H = 24;

  const $ = (id) => document.getElementById(id);
  const view = $('view');
  const ctx = view.getContext('2d', { alpha: false });
  const frame = document.createElement('canvas');
  frame.width = GW;
  frame.height = GH;
  const frameCtx = frame.getContext('2d');
  const status = $('status');
  const levelSelect = $('level');

  let handle = 0;
  let folder = '/game';
  let opened = 0;
  let info = null;         // what the program read: lists and faults
  let screens = [];        // [{ tiles: number[80], enemies: [[x, y, type]] }]
  let current = 0;         // the screen shown
  let undo = [];
  let redo = [];
  let savedState = '';     // the level as last opened or saved
  let tool = 'paint';
  let tileValue = 1;
  let enemyType = 1;
  let chosenEnemy = -1;
  let grid = false;
  let findings = [];       // [{ error, text, screen (from 1, 0 for the level), place }]
  let checkTimer = 0;
  let scale = 2;
  let trails = new Map();  // screen index: the hero's path in the last play-test

  function setStatus(text) { status.textContent = text; }

  // Calls with bytes or texts in the program's memory.
  function withBytes(bytes, call) {
    const pointer = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, pointer);
    try {
      return call(pointer, bytes.length);
    } finally {
      Module._free(pointer);
    }
  }
  function withText(text, call) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try {
      return call(pointer);
    } finally {
      Module._free(pointer);
    }
  }
  function fault() { return Module.UTF8ToString(Module._ulvaren_editor_fault(handle)); }
  function text(pointer) {
    if (!pointer) throw new Error(fault());
    return Module.UTF8ToString(pointer);
  }

  // The scenario file's records, as the game reads them.
  function encodeScreen(screen) {
    const bytes = new Uint8Array(81 + 5 * screen.enemies.length);
    bytes.set(screen.tiles, 0);
    bytes[80] = screen.enemies.length;
    screen.enemies.forEach(([x, y, type], i) => {
      const at = 81 + 5 * i;
      bytes[at] = x & 0xFF;
      bytes[at + 1] = x >> 8;
      bytes[at + 2] = y & 0xFF;
      bytes[at + 3] = y >> 8;
      bytes[at + 4] = type;
    });
    return bytes;
  }
  function concat(parts) {
    const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    parts.reduce((at, part) => { out.set(part, at); return at + part.length; }, 0);
    return out;
  }
  const encodeLevel = (from = 0) => concat(screens.slice(from).map(encodeScreen));
  const snapshot = () => JSON.stringify(screens);
  const storageKey = () => 'ulvaren-editor:' + folder + ':' + (info ? info.level : 0);

  // -- Opening ----------------------------------------------------------

  function levelsOf(dir) {
    const levels = [];
    for (const name of Module.FS.readdir(dir)) {
      const match = /^level([0-9]+)\.sf!$/i.exec(name);
      if (match) levels.push(Number(match[1]));
    }
    return levels.sort((a, b) => a - b);
  }

  function openFolder(dir) {
    folder = dir;
    const levels = levelsOf(dir);
    levelSelect.replaceChildren(...levels.map((n) => new Option('Level ' + n, String(n))));
    levelSelect.disabled = levels.length === 0;
    if (levels.length === 0) {
      setStatus('This folder holds no level: no LEVEL1.SF! or any other LEVELn.SF!.');
      return;
    }
    openLevel(levels[0]);
  }

  function openLevel(level) {
    if (handle) Module._ulvaren_editor_close(handle);
    handle = withText(folder, (path) => Module._ulvaren_editor_open(path, level));
    const reason = Module.UTF8ToString(Module._ulvaren_editor_fault(handle));
    if (reason) {
      setStatus(reason);
      info = null;
      return;
    }
    info = JSON.parse(Module.UTF8ToString(Module._ulvaren_editor_info(handle)));
    levelSelect.value = String(level);
    screens = info.screens;
    savedState = snapshot();
    const kept = localStorage.getItem(storageKey());
    let restored = false;
    if (kept && kept !== savedState) {
      try {
        screens = JSON.parse(kept);
        restored = true;
      } catch {
        localStorage.removeItem(storageKey());
      }
    }
    if (screens.length === 0) screens = [emptyScreen()];
    current = 0;
    trails = new Map();
    undo = [];
    redo = [];
    chosenEnemy = -1;
    $('faults').replaceChildren(...info.faults.map((f) => Object.assign(document.createElement('li'), { textContent: f })));
    buildPalettes();
    setStatus(info.file + ': ' + info.screens.length + ' screens' +
      (info.faults.length ? ', opened as far as it is whole' : '') +
      (restored ? '; the unsaved changes of your last visit are back (undo does not reach past them)' : '') + '.');
    for (const id of ['save', 'save-folder', 'play', 'new']) $(id).disabled = false;
    changed(false);
  }

  function emptyScreen() {
    const tiles = new Array(80).fill(0);
    const floor = info && info.tiles.length > 0 ? 1 : 51;
    for (let c = 0; c < COLS; c += 1) tiles[(ROWS - 1) * COLS + c] = floor;
    return { tiles, enemies: [] };
  }

  function spriteCanvas(kind, index, w, h) {
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(w, 1);
    canvas.height = Math.max(h, 1);
    const pointer = Module._ulvaren_editor_picture(handle, kind, index);
    if (pointer && w > 0 && h > 0) {
      const image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.subarray(pointer, pointer + w * h * 4)), w, h);
      canvas.getContext('2d').putImageData(image, 0, 0);
    }
    return canvas;
  }

  function paletteButton(label, title, picture, pressed, choose) {
    const button = document.createElement('button');
    button.type = 'button';
    button.title = title;
    button.setAttribute('aria-pressed', String(pressed));
    if (picture) button.append(picture);
    button.append(Object.assign(document.createElement('span'), { textContent: label }));
    button.addEventListener('click', () => { choose(); buildPalettes(); });
    return button;
  }

  function buildPalettes() {
    const used = new Set(screens.flatMap((s) => s.tiles));
    const values = [0].concat(info.tiles.map((t) => t.value));
    // Values the level uses beyond its list, and a hidden wall, stay paintable.
    for (const v of [...used].sort((a, b) => a - b)) if (v > 0 && !values.includes(v)) values.push(v);
    if (!values.some((v) => v > 50)) values.push(51);
    $('tiles').replaceChildren(...values.map((v) => {
      const t = info.tiles.find((x) => x.value === v);
      const title = v === 0 ? 'free' : t ? t.name : v > 50 ? 'a hidden wall: solid, draws nothing' : 'beyond the list';
      return paletteButton(v === 0 ? '0 free' : String(v), title,
        t ? spriteCanvas(0, v, t.w, t.h) : null, tool !== 'enemy' && tileValue === v,
        () => { tileValue = v; if (tool === 'enemy' || tool === 'erase') setTool('paint'); });
    }));
    $('types').replaceChildren(...info.types.map((t) => paletteButton('type ' + t.type, t.name,
      spriteCanvas(1, t.type, t.w, t.h), tool === 'enemy' && enemyType === t.type,
      () => { enemyType = t.type; setTool('enemy'); })));
  }

  // -- Changes and history ----------------------------------------------

  // Every change goes through here: the state before it is kept for undo.
  function change(edit) {
    const before = snapshot();
    edit();
    if (snapshot() === before) return;
    undo.push({ state: before, screen: current });
    redo = [];
    changed(true);
  }
  function travel(from, to) {
    const step = from.pop();
    if (!step) return;
    to.push({ state: snapshot(), screen: current });
    screens = JSON.parse(step.state);
    current = Math.min(step.screen, screens.length - 1);
    chosenEnemy = -1;
    changed(true);
  }

  function changed(edited) {
    $('undo').disabled = undo.length === 0;
    $('redo').disabled = redo.length === 0;
    if (edited) {
      const state = snapshot();
      if (state === savedState) localStorage.removeItem(storageKey());
      else localStorage.setItem(storageKey(), state);
    }
    listScreens();
    draw();
    clearTimeout(checkTimer);
    checkTimer = setTimeout(check, 120);
  }
  const dirty = () => info !== null && snapshot() !== savedState;

  function listScreens() {
    $('screen-list').replaceChildren(...screens.map((_, i) => {
      const button = document.createElement('button');
      button.type = 'button';
      const warned = findings.some((f) => f.screen === i + 1 && (f.severity === 'error' || f.severity === 'warning'));
      button.textContent = String(i + 1) + (warned ? ' ⚠' : '');
      button.setAttribute('aria-current', String(i === current));
      button.addEventListener('click', () => showScreen(i));
      return button;
    }));
    $('remove').disabled = screens.length <= 1;
    $('left').disabled = current === 0;
    $('right').disabled = current === screens.length - 1;
  }
  function showScreen(i) {
    current = Math.max(0, Math.min(i, screens.length - 1));
    chosenEnemy = -1;
    listScreens();
    draw();
    showFindings();
  }

  $('undo').addEventListener('click', () => travel(undo, redo));
  $('redo').addEventListener('click', () => travel(redo, undo));
  $('add').addEventListener('click', () => change(() => { screens.splice(current + 1, 0, emptyScreen()); current += 1; }));
  $('duplicate').addEventListener('click', () => change(() => {
    screens.splice(current + 1, 0, JSON.parse(JSON.stringify(screens[current])));
    current += 1;
  }));
  $('remove').addEventListener('click', () => change(() => {
    if (screens.length <= 1) return;
    screens.splice(current, 1);
    current = Math.min(current, screens.length - 1);
  }));
  function move(by) {
    const to = current + by;
    if (to < 0 || to >= screens.length) return;
    change(() => {
      [screens[current], screens[to]] = [screens[to], screens[current]];
      current = to;
    });
  }
  $('left').addEventListener('click', () => move(-1));
  $('right').addEventListener('click', () => move(1));

  // -- Drawing ----------------------------------------------------------

  function fit() {
    const room = Math.min(document.documentElement.clientWidth - 360, window.innerHeight - 200);
    scale = Math.max(2, Math.min(4, Math.floor(Math.max(room, 0) / GW)));
    if (document.documentElement.clientWidth < 2 * GW + 40) scale = 1;
    view.width = GW * scale;
    view.height = GH * scale;
    draw();
  }

  function draw() {
    if (!handle || !info) return;
    const pointer = withBytes(encodeScreen(screens[current]),
      (bytes, size) => Module._ulvaren_editor_draw(handle, bytes, size, current === 0 ? 1 : 0));
    if (!pointer) {
      setStatus(fault());
      return;
    }
    frameCtx.putImageData(new ImageData(new Uint8ClampedArray(Module.HEAPU8.subarray(pointer, pointer + GW * GH * 4)),
      GW, GH), 0, 0);
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(frame, 0, 0, GW * scale, GH * scale);
    const s = scale;
    if (grid) {
      ctx.strokeStyle = 'rgba(255,255,255,0.35)';
      ctx.lineWidth = 1;
      ctx.beginPath();
      for (let c = 0; c <= COLS; c += 1) { ctx.moveTo(c * CELL_W * s + 0.5, 0); ctx.lineTo(c * CELL_W * s + 0.5, ROWS * CELL_H * s); }
      for (let r = 0; r <= ROWS; r += 1) { ctx.moveTo(0, r * CELL_H * s + 0.5); ctx.lineTo(COLS * CELL_W * s, r * CELL_H * s + 0.5); }
      ctx.stroke();
    }
    if (rectangle) {
      const [c0, r0, c1, r1] = rectangle;
      ctx.strokeStyle = '#fc4';
      ctx.lineWidth = 2;
      ctx.strokeRect(Math.min(c0, c1) * CELL_W * s, Math.min(r0, r1) * CELL_H * s,
        (Math.abs(c1 - c0) + 1) * CELL_W * s, (Math.abs(r1 - r0) + 1) * CELL_H * s);
    }
    if (chosenEnemy >= 0 && screens[current].enemies[chosenEnemy]) {
      const [x, y] = screens[current].enemies[chosenEnemy];
      ctx.strokeStyle = '#4cf';
      ctx.lineWidth = 2;
      ctx.strokeRect(x * s, y * s, ENEMY_W * s, ENEMY_H * s);
    }
    drawTrail();
    drawMarks();
  }

  // Where the hero went on this screen in the last play-test: his middle.
  function drawTrail() {
    const path = trails.get(current);
    if (!path || path.length < 2) return;
    const s = scale;
    ctx.strokeStyle = 'rgba(80, 220, 255, 0.85)';
    ctx.lineWidth = Math.max(1, s - 1);
    ctx.beginPath();
    path.forEach(([x, y], i) => (i === 0 ? ctx.moveTo : ctx.lineTo).call(ctx, (x + 15) * s, (y + 12) * s));
    ctx.stroke();
  }

  // A warning's mark: a ring at its place with its number and text beside.
  function drawMarks() {
    const s = scale;
    ctx.font = 'bold ' + Math.max(11, 5 * s) + 'px sans-serif';
    ctx.textBaseline = 'middle';
    findings.forEach((f, i) => {
      if (f.screen !== current + 1) return;
      const [x, y] = f.place ?? [4, 4 + 14 * i];
      const colour = { error: ['#f44', '#f88'], warning: ['#fc4', '#fd6'] }[f.severity] ?? ['#6cf', '#9df'];
      ctx.strokeStyle = colour[0];
      ctx.lineWidth = 2;
      ctx.beginPath();
      ctx.arc(x * s, y * s, 6 * s, 0, 2 * Math.PI);
      ctx.stroke();
      const label = (i + 1) + '. ' + f.short;
      const w = ctx.measureText(label).width;
      const left = Math.min(x * s + 8 * s, view.width - w - 6);
      ctx.fillStyle = 'rgba(0,0,0,0.7)';
      ctx.fillRect(left - 3, y * s - 8 * s / 2 - 4, w + 6, 8 * s / 2 * 2 + 8);
      ctx.fillStyle = colour[1];
      ctx.fillText(label, left, y * s);
    });
  }

  // -- Warnings ---------------------------------------------------------

  // Where a finding points: an enemy or the hero "at (X, Y)", where he "gets
  // no further than x X (y Y)", where he takes off "at x X1 to X2 (y Y)", a
  // tile "at row R, column C". Findings name their places in words; one
  // without a place is marked at the corner.
  function placeOf(textOf) {
    let m = /no further than x (-?\d+) \(y (-?\d+)\)/.exec(textOf);
    if (m) return [Number(m[1]) + 15, Number(m[2])];
    m = /at \((\d+), (\d+)\)/.exec(textOf);
    if (m) return [Number(m[1]) + 10, Number(m[2]) + 12];
    m = /at row (\d+), column (\d+)/.exec(textOf);
    if (m) return [(Number(m[2]) - 0.5) * CELL_W, (Number(m[1]) - 0.5) * CELL_H];
    m = /at x (\d+) to (\d+) \(y (\d+)\)/.exec(textOf);
    if (m) return [(Number(m[1]) + Number(m[2])) / 2 + 15, Number(m[3]) + 12];
    m = /at x (\d+)(?: \(y (\d+)\))?/.exec(textOf);
    if (m) return [Math.min(Number(m[1]), GW - 8), m[2] ? Number(m[2]) : 100];
    return null;
  }

  function check() {
    if (!handle || !info) return;
    let list;
    try {
      list = JSON.parse(text(withBytes(encodeLevel(), (bytes, size) => Module._ulvaren_editor_check(handle, bytes, size))));
    } catch (error) {
      setStatus(String(error.message ?? error));
      return;
    }
    const prefix = info.file + ': screen ';
    findings = list.map((f) => {
      let screen = 0;
      let rest = f.text;
      if (f.text.startsWith(prefix)) {
        const m = /^(\d+): /.exec(f.text.slice(prefix.length));
        if (m) {
          screen = Number(m[1]);
          rest = f.text.slice(prefix.length + m[0].length);
        }
      }
      const short = rest.length > 60 ? rest.slice(0, 57) + '…' : rest;
      return { error: f.severity === 'error', severity: f.severity, text: f.text, screen, place: screen ? placeOf(rest) : null, short };
    });
    listScreens();
    draw();
    showFindings();
  }

  function showFindings() {
    $('warnings').replaceChildren(...findings.map((f, i) => {
      const item = document.createElement('li');
      item.value = i + 1;
      item.textContent = f.severity + ': ' + f.text;
      if (f.severity === 'error' || f.severity === 'note') item.classList.add(f.severity);
      if (f.screen === current + 1) item.classList.add('here');
      return item;
    }));
    if (findings.length === 0) $('warnings').append(Object.assign(document.createElement('li'), { textContent: 'None.' }));
  }

  // -- The mouse and touch ----------------------------------------------

  let stroke = null;       // the pointer held down: { button, before, moved }
  let rectangle = null;    // [col0, row0, col1, row1] while a rectangle is drawn
  let dragging = null;     // { index, dx, dy } while an enemy is moved

  function where(event) {
    const box = view.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) * GW) / box.width);
    const y = Math.floor(((event.clientY - box.top) * GH) / box.height);
    return { x, y, col: Math.floor(x / CELL_W), row: Math.floor(y / CELL_H) };
  }
  const inGrid = (p) => p.col >= 0 && p.col < COLS && p.row >= 0 && p.row < ROWS;
  function enemyAt(p) {
    const list = screens[current].enemies;
    for (let i = list.length - 1; i >= 0; i -= 1) {
      const [x, y] = list[i];
      if (p.x >= x && p.x < x + ENEMY_W && p.y >= y && p.y < y + ENEMY_H) return i;
    }
    return -1;
  }
  function setCell(p, value) {
    if (inGrid(p)) screens[current].tiles[p.row * COLS + p.col] = value;
  }
  // Raw edits during a stroke; the stroke as a whole is one change.
  function paintAt(p, erase) {
    setCell(p, erase ? 0 : tileValue);
    draw();
  }

  view.addEventListener('contextmenu', (event) => event.preventDefault());
  view.addEventListener('pointerdown', (event) => {
    if (!info) return;
    event.preventDefault();
    view.setPointerCapture(event.pointerId);
    const p = where(event);
    const erase = event.button === 2 || tool === 'erase';
    stroke = { before: snapshot(), screen: current };
    if (tool === 'enemy') {
      const hit = enemyAt(p);
      if (event.button === 2) {
        if (hit >= 0) screens[current].enemies.splice(hit, 1);
        chosenEnemy = -1;
      } else if (hit >= 0) {
        chosenEnemy = hit;
        const [x, y] = screens[current].enemies[hit];
        dragging = { index: hit, dx: p.x - x, dy: p.y - y };
      } else if (screens[current].enemies.length < MAX_ENEMIES && p.x >= 0 && p.y >= 0) {
        // Placed standing on the row below the one clicked, as the game walks it.
        const x = Math.max(0, Math.min(p.x - ENEMY_W / 2, GW - ENEMY_W)) | 0;
        const y = Math.max(0, Math.min(p.row, ROWS - 1)) * CELL_H;
        screens[current].enemies.push([x, y, enemyType]);
        chosenEnemy = screens[current].enemies.length - 1;
        dragging = { index: chosenEnemy, dx: p.x - x, dy: p.y - y };
      } else {
        setStatus('A screen holds at most 5 enemies.');
      }
      draw();
      return;
    }
    if (tool === 'rect' && !erase) {
      rectangle = [p.col, p.row, p.col, p.row];
      draw();
      return;
    }
    stroke.erase = erase;
    paintAt(p, erase);
  });
  view.addEventListener('pointermove', (event) => {
    if (!stroke) return;
    const p = where(event);
    if (dragging) {
      const e = screens[current].enemies[dragging.index];
      e[0] = Math.max(0, Math.min(p.x - dragging.dx, GW - 1));
      // An enemy stands on a row: its y snaps to the top of a row.
      e[1] = Math.max(0, Math.min(Math.round((p.y - dragging.dy) / CELL_H), ROWS - 1)) * CELL_H;
      draw();
    } else if (rectangle) {
      rectangle[2] = Math.max(0, Math.min(p.col, COLS - 1));
      rectangle[3] = Math.max(0, Math.min(p.row, ROWS - 1));
      draw();
    } else if (tool !== 'enemy') {
      paintAt(p, stroke.erase);
    }
  });
  function endStroke() {
    if (!stroke) return;
    if (rectangle) {
      const [c0, r0, c1, r1] = rectangle;
      for (let r = Math.max(0, Math.min(r0, r1)); r <= Math.min(ROWS - 1, Math.max(r0, r1)); r += 1) {
        for (let c = Math.max(0, Math.min(c0, c1)); c <= Math.min(COLS - 1, Math.max(c0, c1)); c += 1) {
          screens[current].tiles[r * COLS + c] = tileValue;
        }
      }
      rectangle = null;
    }
    const before = stroke.before;
    const screen = stroke.screen;
    stroke = null;
    dragging = null;
    if (snapshot() !== before) {
      undo.push({ state: before, screen });
      redo = [];
      changed(true);
    } else {
      draw();
    }
  }
  view.addEventListener('pointerup', endStroke);
  view.addEventListener('pointercancel', endStroke);

  function setTool(name) {
    tool = name;
    for (const button of document.querySelectorAll('#tools [data-tool]')) {
      button.setAttribute('aria-pressed', String(button.dataset.tool === name));
    }
    if (info) buildPalettes();
  }
  for (const button of document.querySelectorAll('#tools [data-tool]')) {
    button.addEventListener('click', () => setTool(button.dataset.tool));
  }
  $('grid').addEventListener('change', (event) => { grid = event.target.checked; draw(); });

  window.addEventListener('keydown', (event) => {
    if (!info || $('playtest').open || event.target instanceof HTMLSelectElement) return;
    const ctrl = event.ctrlKey || event.metaKey;
    const key = event.key.toLowerCase();
    let done = true;
    if (ctrl && key === 'z' && !event.shiftKey) travel(undo, redo);
    else if (ctrl && (key === 'y' || (key === 'z' && event.shiftKey))) travel(redo, undo);
    else if (ctrl && key === 's') save();
    else if (ctrl || event.altKey) done = false;
    else if (key === 'b') setTool('paint');
    else if (key === 'r') setTool('rect');
    else if (key === 'e') setTool('erase');
    else if (key === 'n') setTool('enemy');
    else if (key === 'g') { grid = !grid; $('grid').checked = grid; draw(); }
    else if (key === 'p') playTest();
    else if (event.key === 'PageUp') showScreen(current - 1);
    else if (event.key === 'PageDown') showScreen(current + 1);
    else if (event.key === 'Delete' && chosenEnemy >= 0) {
      const index = chosenEnemy;
      chosenEnemy = -1;
      change(() => screens[current].enemies.splice(index, 1));
    } else done = false;
    if (done) event.preventDefault();
  });

  // -- Saving -------------------------------------------------------------

  // The level source and the scenario file it builds into, both by the
  // level tool's own code: what `ulvaren-level build` makes of the source.
  function savedFiles() {
    const source = text(withBytes(encodeLevel(), (bytes, size) => Module._ulvaren_editor_source(handle, bytes, size)));
    const built = withText(source, (pointer) => Module._ulvaren_editor_build(handle, pointer));
    if (!built) throw new Error(fault());
    const size = Module._ulvaren_editor_size(handle);
    const scenario = Module.HEAPU8.slice(built, built + size);
    const files = [
      { name: 'level' + info.level + '.lvl', data: new TextEncoder().encode(source) },
      { name: info.file, data: scenario },
    ];
    if (created.has(folder + ':' + info.level)) {
      for (const suffix of ['STF', 'ITM']) {
        const name = listName(info.level, suffix);
        if (name) files.push({ name, data: Module.FS.readFile(folder + '/' + name) });
      }
    }
    return files;
  }

  function save() {
    if (!info) return;
    let files;
    try {
      files = savedFiles();
    } catch (error) {
      setStatus('Not saved: ' + (error.message ?? error));
      return;
    }
    const blob = new Blob([EditorZip.zip(files)], { type: 'application/zip' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'level' + info.level + '.zip';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    savedState = snapshot();
    localStorage.removeItem(storageKey());
    setStatus('Saved as level' + info.level + '.zip: ' + files.map((f) => f.name).join(' and ') + '.');
  }
  $('save').addEventListener('click', save);

  // Where the browser lets a page write into a folder the maker chooses
  // (Chromium), the files go straight into it, replacing those of the level.
  async function saveIntoFolder() {
    if (!info) return;
    let files;
    try {
      files = savedFiles();
      const dir = await window.showDirectoryPicker({ mode: 'readwrite' });
      for (const file of files) {
        const writable = await (await dir.getFileHandle(file.name, { create: true })).createWritable();
        await writable.write(file.data);
        await writable.close();
      }
    } catch (error) {
      if (error.name !== 'AbortError') setStatus('Not saved: ' + (error.message ?? error));
      return;
    }
    savedState = snapshot();
    localStorage.removeItem(storageKey());
    setStatus('Saved into the folder: ' + files.map((f) => f.name).join(', ') + '.');
  }
  $('save-folder').hidden = !('showDirectoryPicker' in window);
  $('save-folder').addEventListener('click', saveIntoFolder);

  window.addEventListener('beforeunload', (event) => {
    if (!dirty()) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // -- Play-test ------------------------------------------------------------

  // The game folder as the game sees it while this level is played, with
  // the level's screens from the one shown on: the lists of every level, so
  // the banks hold what the levels before left in them, and no other level's
  // screens, so leaving the last screen ends the play-test.
  function playFiles() {
    const files = [];
    const walk = (dir, prefix) => {
      for (const name of Module.FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path, prefix + name + '/');
        else if (!(prefix === '' && /^level[0-9]+\.sf!$/i.test(name))) files.push({ path: prefix + name, data: Module.FS.readFile(path) });
      }
    };
    walk(folder, '');
    files.push({ path: 'LEVEL' + info.level + '.SF!', data: encodeLevel(current) });
    return files;
  }

  // The level, and the hero as he walks in from the screens before the one
  // shown, in the words the play-test's program takes.
  function playStartWords() {
    const entry = JSON.parse(text(withBytes(encodeLevel(),
      (bytes, size) => Module._ulvaren_editor_entry(handle, bytes, size, current))));
    return [info.level, entry.y, entry.jump, entry.velY].join(' ');
  }

  let playStart = 0;
  function playTest() {
    if (!info || $('playtest').open) return;
    playStart = current;
    const frameElement = $('game');
    let files;
    let start;
    try {
      files = playFiles();
      start = playStartWords();
    } catch (error) {
      setStatus('Cannot play-test: ' + (error.message ?? error));
      return;
    }
    frameElement.onload = () => {
      frameElement.contentWindow.postMessage({ ulvarenPlayFiles: files, ulvarenPlayStart: start }, location.origin);
      frameElement.contentWindow.focus();
    };
    frameElement.src = 'editor-play.html';
    $('playtest').showModal();
    setStatus('Play-testing from screen ' + (current + 1) + '.');
  }
  window.addEventListener('message', (event) => {
    if (event.origin !== location.origin || !event.data || !event.data.ulvarenPlay) return;
    const { ended, screen, trail } = event.data.ulvarenPlay;
    trails = new Map((trail ?? []).map((path, i) => [playStart + i, path]));
    $('playtest').close();
    $('game').src = 'about:blank';
    showScreen(Math.min(playStart + screen, screens.length - 1));
    setStatus('Play-test ended on screen ' + (playStart + screen + 1) + ': ' + ended + '.');
  });
  // Escape closes the dialog before the game in it sees the key.
  $('playtest').addEventListener('cancel', (event) => {
    event.preventDefault();
    $('game').contentWindow?.focus();
  });
  $('play').addEventListener('click', playTest);

  // -- Folders ------------------------------------------------------------

  levelSelect.addEventListener('change', () => openLevel(Number(levelSelect.value)));

  // A new level after the last one, with one screen of floor and copies of
  // this level's lists, made in the page's copy of the folder: saving writes
  // the lists with it.
  const created = new Set();
  function listName(level, suffix) {
    return Module.FS.readdir(folder).find((n) => n.toUpperCase() === 'LEVEL' + level + '.' + suffix);
  }
  function newLevel() {
    if (!info) return;
    const level = Math.max(...levelsOf(folder)) + 1;
    for (const suffix of ['STF', 'ITM']) {
      const name = listName(info.level, suffix);
      if (name) Module.FS.writeFile(folder + '/LEVEL' + level + '.' + suffix, Module.FS.readFile(folder + '/' + name));
    }
    Module.FS.writeFile(folder + '/LEVEL' + level + '.SF!', encodeScreen(emptyScreen()));
    created.add(folder + ':' + level);
    levelSelect.append(new Option('Level ' + level, String(level)));
    openLevel(level);
  }
  $('new').addEventListener('click', newLevel);
  $('bundled').addEventListener('click', () => openFolder('/game'));

  // files: [{ path, data }] with paths below the game folder.
  function openFiles(files) {
    if (files.length === 0) return;
    opened += 1;
    const dir = '/opened/' + opened;
    writeFiles(Module.FS, dir, files);
    openFolder(dir);
  }
  $('folder').addEventListener('change', async (event) => {
    const files = [];
    for (const file of event.target.files) {
      const relative = file.webkitRelativePath || file.name;
      const path = relative.includes('/') ? relative.slice(relative.indexOf('/') + 1) : relative;
      files.push({ path, data: new Uint8Array(await file.arrayBuffer()) });
    }
    event.target.value = '';
    openFiles(files);
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    openFiles(await droppedFiles(event.dataTransfer));
  });

  window.addEventListener('resize', fit);

  if (location.protocol === 'file:') {
    setStatus('This page cannot run from a file: serve its folder (python3 -m http.server) and open it from there.');
  } else {
    const program = document.createElement('script');
    program.src = 'ulvaren-editor.js';
    program.async = true;
    program.addEventListener('error', () => setStatus('The editor could not be loaded; reload the page to try again.'));
    document.body.append(program);
  }

  // For tests: the level as the editor holds it, its warnings, the files a
  // save writes, and the screen's scale on the page.
  window.ulvarenEditor = {
    ready: () => info !== null,
    level: () => (info ? info.level : 0),
    screens: () => JSON.parse(snapshot()),
    current: () => current,
    scale: () => scale,
    findings: () => findings.map((f) => ({ screen: f.screen, severity: f.severity, text: f.text, place: f.place })),
    trail: (screen) => trails.get(screen) ?? null,
    undoCount: () => undo.length,
    dirty,
    savedFiles: () => savedFiles().map((f) => ({ name: f.name, data: Array.from(f.data) })),
    open: (level) => openLevel(level),
    openFiles,
    check,
  };

  return {
    onRuntimeInitialized() {
      fit();
      openFolder('/game');
    },
    print(line) { console.log(line); },
    printErr(line) { console.warn(line); },
    onAbort() { setStatus('The editor could not be loaded; reload the page to try again.'); },
  };
})();
