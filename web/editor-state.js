// SPDX-License-Identifier: MIT
// What the level editor's parts share: the level being edited and where it
// came from, the program's handle on it, calls into the program with bytes
// and texts, and the scenario file's records as the game reads them.

export const GW = 320;
export const GH = 200;
export const COLS = 10;
export const ROWS = 8;
export const CELL_W = 31;
export const CELL_H = 24;
export const MAX_ENEMIES = 5;
export const ENEMY_W = 44;
export const ENEMY_H = 24;

export const $ = (id) => document.getElementById(id);

export const S = {
  handle: 0,
  folder: '/game',
  info: null,          // what the program read: lists and faults
  screens: [],         // [{ tiles: number[80], enemies: [[x, y, type]] }]
  current: 0,          // the screen shown
  undo: [],
  redo: [],
  savedState: '',      // the level as last opened or saved
  tool: 'paint',
  tileValue: 1,
  enemyType: 1,
  chosenEnemy: -1,
  grid: false,
  findings: [],        // [{ error, text, screen (from 1, 0 for the level), place }]
  scale: 2,
  trails: new Map(),   // screen index: the hero's path in the last play-test
  rectangle: null,     // [col0, row0, col1, row1] while a rectangle is drawn
  handles: new Map(),  // folder: the browser's handle to write into it
  names: new Map([['/game', 'the bundled episode']]),  // folder: its name as the maker knows it
  stamps: new Map(),   // folder: its files' { size, lastModified } by upper-case name, as last seen
  notes: new Map(),    // folder: what the page says of it beside the level's status
  levelDigest: '',     // of the level's scenario file as opened or last saved
};

export function setStatus(text) { $('status').textContent = text; }

// Calls with bytes or texts in the program's memory.
export function withBytes(bytes, call) {
  const pointer = Module._malloc(Math.max(bytes.length, 1));
  Module.HEAPU8.set(bytes, pointer);
  try {
    return call(pointer, bytes.length);
  } finally {
    Module._free(pointer);
  }
}
export function withText(value, call) {
  const size = Module.lengthBytesUTF8(value) + 1;
  const pointer = Module._malloc(size);
  Module.stringToUTF8(value, pointer, size);
  try {
    return call(pointer);
  } finally {
    Module._free(pointer);
  }
}
export function fault() { return Module.UTF8ToString(Module._ulvaren_editor_fault(S.handle)); }
export function text(pointer) {
  if (!pointer) throw new Error(fault());
  return Module.UTF8ToString(pointer);
}

// The files below a folder of the program's, [{ path, data }] with paths
// below it, but those `leave` turns down.
export function folderFiles(dir, leave = () => false) {
  const files = [];
  const walk = (at, prefix) => {
    for (const name of Module.FS.readdir(at)) {
      if (name === '.' || name === '..') continue;
      const path = at + '/' + name;
      if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path, prefix + name + '/');
      else if (!leave(prefix + name)) files.push({ path: prefix + name, data: Module.FS.readFile(path) });
    }
  };
  walk(dir, '');
  return files;
}

// The scenario file's records, as the game reads them.
export function encodeScreen(screen) {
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
export const encodeLevel = (from = 0, to = S.screens.length) => concat(S.screens.slice(from, to).map(encodeScreen));
export const snapshot = () => JSON.stringify(S.screens);
// Unsaved changes are kept under the folder's name, the level and the
// digest of the level they were made to, so they come back to that level
// only, whichever folder the page opened before it.
export const folderName = () => S.names.get(S.folder) ?? 'a folder';
export const storageKey = () => 'ulvaren-editor:' + folderName() + ':' + (S.info ? S.info.level : 0) + ':' + S.levelDigest;

// A digest of bytes that tells one version of a file from another.
export function digest(bytes) {
  let a = 0x811C9DC5;
  let b = 0x9E3779B9 ^ bytes.length;
  for (const x of bytes) {
    a = Math.imul(a ^ x, 0x01000193);
    b = Math.imul(b ^ x, 0x5BD1E995);
    b ^= b >>> 15;
  }
  return bytes.length + '-' + (a >>> 0).toString(16).padStart(8, '0') + (b >>> 0).toString(16).padStart(8, '0');
}
export const dirty = () => S.info !== null && snapshot() !== S.savedState;

export function emptyScreen() {
  const tiles = new Array(80).fill(0);
  const floor = S.info && S.info.tiles.length > 0 ? 1 : 51;
  for (let c = 0; c < COLS; c += 1) tiles[(ROWS - 1) * COLS + c] = floor;
  return { tiles, enemies: [] };
}
