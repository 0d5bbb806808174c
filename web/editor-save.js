// SPDX-License-Identifier: MIT
// Saving: the level source and the scenario file it builds into, both by
// the level tool's own code, downloaded as a zip, or written into a folder
// where the browser allows it (Chromium): the folder the level was opened
// from when the browser handed it over, else one the maker chooses.
import { $, S, digest, dirty, encodeLevel, fault, folderName, setStatus, snapshot, storageKey, text, withBytes, withText } from './editor-state.js';
import { created, listName } from './editor-open.js';

// What `ulvaren-level build` makes of the source, with the lists of a level
// made in the page.
export function savedFiles() {
  const { info } = S;
  const source = text(withBytes(encodeLevel(), (bytes, size) => Module._ulvaren_editor_source(S.handle, bytes, size)));
  const built = withText(source, (pointer) => Module._ulvaren_editor_build(S.handle, pointer));
  if (!built) throw new Error(fault());
  const size = Module._ulvaren_editor_size(S.handle);
  const scenario = Module.HEAPU8.slice(built, built + size);
  const files = [
    { name: 'level' + info.level + '.lvl', data: new TextEncoder().encode(source) },
    { name: info.file, data: scenario },
  ];
  if (created.has(S.folder + ':' + info.level)) {
    for (const suffix of ['STF', 'ITM']) {
      const name = listName(info.level, suffix);
      if (name) files.push({ name, data: Module.FS.readFile(S.folder + '/' + name) });
    }
  }
  return files;
}

function saved() {
  S.savedState = snapshot();
  localStorage.removeItem(storageKey());
}

export function save() {
  if (!S.info) return;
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
  link.download = 'level' + S.info.level + '.zip';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  saved();
  setStatus('Saved as level' + S.info.level + '.zip: ' + files.map((f) => f.name).join(' and ') + '.');
}

// The folder to write into: the one kept for this folder, once the browser
// lets the page write there (it asks the maker the first time), or one the
// maker chooses now, kept for the next save.
async function folderToWrite() {
  const kept = S.handles.get(S.folder);
  if (kept) {
    const mode = { mode: 'readwrite' };
    if ((await kept.queryPermission(mode)) === 'granted' || (await kept.requestPermission(mode)) === 'granted') {
      return kept;
    }
    throw new Error('the browser did not allow writing into the folder');
  }
  const dir = await window.showDirectoryPicker({ mode: 'readwrite' });
  S.handles.set(S.folder, dir);
  $('save-folder').textContent = 'Save into the folder';
  return dir;
}

// The files of those to write that someone changed in the folder since the
// page last saw them there: written by hand, by a tool, or by another tab.
// A file the page never saw there counts as changed.
async function changedOnDisk(dir, files) {
  const seen = S.stamps.get(S.folder) ?? new Map();
  const changed = [];
  for (const file of files) {
    let now;
    try {
      now = await (await dir.getFileHandle(file.name)).getFile();
    } catch (error) {
      if (error.name === 'NotFoundError') continue;  // nothing there to lose
      throw error;
    }
    const before = seen.get(file.name.toUpperCase());
    if (!before || before.size !== now.size || before.lastModified !== now.lastModified) changed.push(now);
  }
  return changed;
}

function overwriteAllowed(changed) {
  if (changed.length === 0) return true;
  const listed = changed.map((f) => f.name + ' (' + f.size + ' bytes, ' +
    (f.lastModified ? 'changed ' + new Date(f.lastModified).toLocaleString() : 'changed') + ')').join(', ');
  return window.confirm('The folder holds ' + listed + ', changed since ' + folderName() +
    ' was opened here. Write the level over ' + (changed.length === 1 ? 'it' : 'them') + '?');
}

// The files replace those of the level in the folder, once the maker agrees
// to replace any that changed there; the page's copy of the folder and what
// it knows of the files on disk follow.
async function saveIntoFolder() {
  if (!S.info) return;
  let files;
  let dir;
  try {
    files = savedFiles();
    dir = await folderToWrite();
    if (!overwriteAllowed(await changedOnDisk(dir, files))) {
      setStatus('Not saved: the folder\'s files were left as they are.');
      return;
    }
    const seen = S.stamps.get(S.folder) ?? new Map();
    for (const file of files) {
      const handle = await dir.getFileHandle(file.name, { create: true });
      const writable = await handle.createWritable();
      await writable.write(file.data);
      await writable.close();
      const now = await handle.getFile();
      seen.set(file.name.toUpperCase(), { size: now.size, lastModified: now.lastModified });
    }
    S.stamps.set(S.folder, seen);
    // An opened folder's copy in the page holds what its folder now holds;
    // the bundled episode stays as it came.
    if (S.folder !== '/game') {
      Module.FS.writeFile(S.folder + '/' + (listName(S.info.level, 'SF!') ?? S.info.file), files[1].data);
    }
  } catch (error) {
    if (error.name !== 'AbortError') setStatus('Not saved: ' + (error.message ?? error));
    return;
  }
  saved();
  if (S.folder !== '/game') S.levelDigest = digest(files[1].data);
  setStatus('Saved into the folder' + (dir.name ? ' ' + dir.name : '') + ': ' + files.map((f) => f.name).join(', ') + '.');
}

$('save').addEventListener('click', save);
$('save-folder').hidden = !('showDirectoryPicker' in window);
$('save-folder').addEventListener('click', saveIntoFolder);

window.addEventListener('beforeunload', (event) => {
  if (!dirty()) return;
  event.preventDefault();
  event.returnValue = '';
});
