// SPDX-License-Identifier: MIT
// Saving: the level source and the scenario file it builds into, both by
// the level tool's own code, downloaded as a zip, or written into a folder
// where the browser allows it (Chromium): the folder the level was opened
// from when the browser handed it over, else one the maker chooses.
import { $, S, dirty, encodeLevel, fault, setStatus, snapshot, storageKey, text, withBytes, withText } from './editor-state.js';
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

// The files replace those of the level in the folder.
async function saveIntoFolder() {
  if (!S.info) return;
  let files;
  let dir;
  try {
    files = savedFiles();
    dir = await folderToWrite();
    for (const file of files) {
      const writable = await (await dir.getFileHandle(file.name, { create: true })).createWritable();
      await writable.write(file.data);
      await writable.close();
    }
  } catch (error) {
    if (error.name !== 'AbortError') setStatus('Not saved: ' + (error.message ?? error));
    return;
  }
  saved();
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
