// SPDX-License-Identifier: MIT
// The files of what was dropped on a page, each with its path: one folder
// dropped is the game folder, its files named from inside it; loose files
// are its contents. The game page and the level editor open folders alike.
'use strict';

// What was dropped, listed and not yet read: [{ path, file }], and the
// dropped folder's own name (empty for loose files).
async function droppedEntries(dataTransfer) {
  const readEntries = (reader) => new Promise((resolve, reject) => reader.readEntries(resolve, reject));
  const entryFile = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
  const files = [];
  async function collect(entry, prefix) {
    if (entry.isFile) {
      files.push({ path: prefix + entry.name, file: await entryFile(entry) });
      return;
    }
    const reader = entry.createReader();
    for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader)) {
      for (const child of batch) await collect(child, prefix + entry.name + '/');
    }
  }
  const entries = [...dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  if (entries.length === 1 && entries[0].isDirectory) {
    const reader = entries[0].createReader();
    for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader)) {
      for (const child of batch) await collect(child, '');
    }
    files.name = entries[0].name;
  } else {
    for (const entry of entries) await collect(entry, '');
  }
  return files;
}

// The files of a folder chosen with a file input, each with its path below
// the chosen folder (the picker names them from the folder's parent), not
// yet read; the chosen folder's own name beside them.
function chosenEntries(fileList) {
  const files = [];
  for (const file of fileList) {
    const relative = file.webkitRelativePath || file.name;
    const cut = relative.indexOf('/');
    if (cut >= 0) files.name = relative.slice(0, cut);
    files.push({ path: cut >= 0 ? relative.slice(cut + 1) : relative, file });
  }
  return files;
}

async function readEntriesOf(entries) {
  const files = [];
  for (const { path, file } of entries) files.push({ path, data: new Uint8Array(await file.arrayBuffer()) });
  return files;
}
const droppedFiles = async (dataTransfer) => readEntriesOf(await droppedEntries(dataTransfer));
const chosenFiles = async (fileList) => readEntriesOf(chosenEntries(fileList));

// Writes files (as droppedFiles gives them) into the program's file system
// under dir; path parts that would climb out of it are left out.
function writeFiles(fs, dir, files) {
  fs.mkdirTree(dir);
  for (const file of files) {
    const parts = file.path.split('/').filter((part) => part !== '' && part !== '.' && part !== '..');
    if (parts.length === 0) continue;
    const name = parts.pop();
    const sub = [dir].concat(parts).join('/');
    fs.mkdirTree(sub);
    fs.writeFile(sub + '/' + name, file.data);
  }
}
