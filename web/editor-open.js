// SPDX-License-Identifier: MIT
// Opening: the bundled episode, a game folder chosen or dropped, a level of
// it (with the unsaved changes of an earlier visit), a new level; and the
// palettes of the level's tiles and enemy types.
import { $, S, digest, emptyScreen, encodeScreen, folderName, setStatus, snapshot, storageKey, withText } from './editor-state.js';
import { gameFiles, skippedText } from './editor-files.js';
import { changed } from './editor-history.js';
import { setTool } from './editor-pointer.js';

const levelSelect = $('level');
let opened = 0;
// Levels made in the page's copy of a folder ("folder:level"): saving writes
// their lists with them.
export const created = new Set();

export function levelsOf(dir) {
  const levels = [];
  for (const name of Module.FS.readdir(dir)) {
    const match = /^level([0-9]+)\.sf!$/i.exec(name);
    if (match) levels.push(Number(match[1]));
  }
  return levels.sort((a, b) => a - b);
}

// The name a level's list has in the folder, in whatever letter case.
export function listName(level, suffix) {
  return Module.FS.readdir(S.folder).find((n) => n.toUpperCase() === 'LEVEL' + level + '.' + suffix);
}

export function openFolder(dir) {
  S.folder = dir;
  $('save-folder').textContent = S.handles.has(dir) ? 'Save into the folder' : 'Save into a folder…';
  const levels = levelsOf(dir);
  levelSelect.replaceChildren(...levels.map((n) => new Option('Level ' + n, String(n))));
  levelSelect.disabled = levels.length === 0;
  if (levels.length === 0) {
    setStatus('This folder holds no level: no LEVEL1.SF! or any other LEVELn.SF!.' + (S.notes.get(dir) ?? ''));
    return;
  }
  openLevel(levels[0]);
}

export function openLevel(level) {
  if (S.handle) Module._ulvaren_editor_close(S.handle);
  S.handle = withText(S.folder, (path) => Module._ulvaren_editor_open(path, level));
  const reason = Module.UTF8ToString(Module._ulvaren_editor_fault(S.handle));
  if (reason) {
    setStatus(reason);
    S.info = null;
    return;
  }
  const info = JSON.parse(Module.UTF8ToString(Module._ulvaren_editor_info(S.handle)));
  S.info = info;
  levelSelect.value = String(level);
  S.screens = info.screens;
  S.savedState = snapshot();
  const file = listName(level, 'SF!');
  S.levelDigest = file ? digest(Module.FS.readFile(S.folder + '/' + file)) : 'none';
  const from = keptChanges();
  if (S.screens.length === 0) S.screens = [emptyScreen()];
  S.current = 0;
  S.trails = new Map();
  S.undo = [];
  S.redo = [];
  S.chosenEnemy = -1;
  $('faults').replaceChildren(...info.faults.map((f) => Object.assign(document.createElement('li'), { textContent: f })));
  buildPalettes();
  setStatus(info.file + ': ' + info.screens.length + ' screens' +
    (info.faults.length ? ', opened as far as it is whole' : '') +
    (from ? '; the unsaved changes of your last visit to ' + from + ' are back (undo does not reach past them)' : '') + '.' +
    (S.notes.get(S.folder) ?? ''));
  for (const id of ['save', 'save-folder', 'play', 'new']) $(id).disabled = false;
  changed(false);
}

// The unsaved changes kept for this level of this folder, put in place; the
// folder they were made in, or null.
function keptChanges() {
  const kept = localStorage.getItem(storageKey());
  if (!kept) return null;
  try {
    const { folder, screens } = JSON.parse(kept);
    if (!Array.isArray(screens) || JSON.stringify(screens) === S.savedState) throw new Error('nothing to restore');
    S.screens = screens;
    return typeof folder === 'string' ? folder : folderName();
  } catch {
    localStorage.removeItem(storageKey());
    return null;
  }
}

function spriteCanvas(kind, index, w, h) {
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(w, 1);
  canvas.height = Math.max(h, 1);
  const pointer = Module._ulvaren_editor_picture(S.handle, kind, index);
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

export function buildPalettes() {
  const { info } = S;
  const used = new Set(S.screens.flatMap((s) => s.tiles));
  const values = [0].concat(info.tiles.map((t) => t.value));
  // Values the level uses beyond its list, and a hidden wall, stay paintable.
  for (const v of [...used].sort((a, b) => a - b)) if (v > 0 && !values.includes(v)) values.push(v);
  if (!values.some((v) => v > 50)) values.push(51);
  $('tiles').replaceChildren(...values.map((v) => {
    const t = info.tiles.find((x) => x.value === v);
    const title = v === 0 ? 'free' : t ? t.name : v > 50 ? 'a hidden wall: solid, draws nothing' : 'beyond the list';
    return paletteButton(v === 0 ? '0 free' : String(v), title,
      t ? spriteCanvas(0, v, t.w, t.h) : null, S.tool !== 'enemy' && S.tileValue === v,
      () => { S.tileValue = v; if (S.tool === 'enemy' || S.tool === 'erase') setTool('paint'); });
  }));
  $('types').replaceChildren(...info.types.map((t) => paletteButton('type ' + t.type, t.name,
    spriteCanvas(1, t.type, t.w, t.h), S.tool === 'enemy' && S.enemyType === t.type,
    () => { S.enemyType = t.type; setTool('enemy'); })));
}

// A new level after the last one, with one screen of floor and copies of
// this level's lists, made in the page's copy of the folder: saving writes
// the lists with it.
function newLevel() {
  if (!S.info) return;
  const level = Math.max(...levelsOf(S.folder)) + 1;
  for (const suffix of ['STF', 'ITM']) {
    const name = listName(S.info.level, suffix);
    if (name) Module.FS.writeFile(S.folder + '/LEVEL' + level + '.' + suffix, Module.FS.readFile(S.folder + '/' + name));
  }
  Module.FS.writeFile(S.folder + '/LEVEL' + level + '.SF!', encodeScreen(emptyScreen()));
  created.add(S.folder + ':' + level);
  levelSelect.append(new Option('Level ' + level, String(level)));
  openLevel(level);
}

// files: [{ path, data }] with paths below the game folder; dir: the folder
// as the browser gave it to be written into again, where it did; name: the
// folder's own name; stamps: its files as they were on disk.
export function openFiles(files, dir = null, name = '', stamps = new Map(), note = '') {
  if (files.length === 0 && !note) return;
  opened += 1;
  const path = '/opened/' + opened;
  writeFiles(Module.FS, path, files);
  if (dir) S.handles.set(path, dir);
  S.names.set(path, 'the folder ' + (name || dir?.name || 'opened'));
  S.stamps.set(path, stamps);
  S.notes.set(path, note);
  openFolder(path);
}

// Opens the files a folder lists ([{ path, file }]), reading only those the
// game reads.
async function openEntries(entries, dir, name) {
  if (entries.length === 0) return;
  setStatus('Reading the folder…');
  const stamps = new Map(entries.filter((e) => !e.path.includes('/'))
    .map((e) => [e.path.toUpperCase(), { size: e.file.size, lastModified: e.file.lastModified }]));
  const { files, skipped } = await gameFiles(entries);
  openFiles(files, dir, name, stamps, skippedText(skipped));
}

// The files below a folder the browser handed over as a handle, not yet read.
async function entriesOf(dir, prefix = '') {
  const entries = [];
  for await (const [name, entry] of dir.entries()) {
    if (entry.kind === 'directory') entries.push(...await entriesOf(entry, prefix + name + '/'));
    else entries.push({ path: prefix + name, file: await entry.getFile() });
  }
  return entries;
}

levelSelect.addEventListener('change', () => openLevel(Number(levelSelect.value)));
$('new').addEventListener('click', newLevel);
$('bundled').addEventListener('click', () => openFolder('/game'));

// Where the browser hands over the folder itself (Chromium), it is asked for
// with the right to write, so saving goes back into it; elsewhere its files
// come through the file input.
$('open').addEventListener('click', async (event) => {
  if (!('showDirectoryPicker' in window) || event.target === $('folder')) return;
  event.preventDefault();
  let dir;
  try {
    dir = await window.showDirectoryPicker({ mode: 'readwrite' });
  } catch (error) {
    if (error.name !== 'AbortError') $('folder').click();
    return;
  }
  try {
    await openEntries(await entriesOf(dir), dir, dir.name);
  } catch (error) {
    setStatus('The folder could not be read: ' + (error.message ?? error));
  }
});
$('folder').addEventListener('change', async (event) => {
  const entries = chosenEntries(event.target.files);
  event.target.value = '';
  await openEntries(entries, null, entries.name);
});
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  // The handle is asked for before anything waits: the drop's items are
  // gone afterwards.
  const items = [...event.dataTransfer.items];
  const asked = items.length === 1 && items[0].getAsFileSystemHandle ? items[0].getAsFileSystemHandle() : null;
  const entries = await droppedEntries(event.dataTransfer);
  const dir = await asked?.catch(() => null);
  await openEntries(entries, dir && dir.kind === 'directory' ? dir : null, entries.name);
});
