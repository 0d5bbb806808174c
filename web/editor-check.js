// SPDX-License-Identifier: MIT
// The level editor's whole check, away from the page: the editor's program
// once more, in a worker, so a long level's check never holds up drawing.
// The page sends the folder when it is new here, then the level's screens;
// the answer is the check's findings as JSON, or its fault.
'use strict';

let ready = false;
const waiting = [];
let session = { key: '', handle: 0, fault: '' };
let folders = 0;

var Module = {
  locateFile(path, prefix) { return prefix + (path === 'ulvaren-editor.data' ? 'ulvaren.data' : path); },
  onRuntimeInitialized() {
    ready = true;
    for (const message of waiting.splice(0)) answer(message);
  },
  print() {},
  printErr(line) { console.warn(line); },
};

function removeTree(path) {
  for (const name of Module.FS.readdir(path)) {
    if (name === '.' || name === '..') continue;
    const inside = path + '/' + name;
    if (Module.FS.isDir(Module.FS.stat(inside).mode)) removeTree(inside);
    else Module.FS.unlink(inside);
  }
  Module.FS.rmdir(path);
}

// The session on the level of the folder the message names, opened anew
// when the page sends a folder; the folder sent before is let go.
function sessionFor({ key, files, level }) {
  if (files) {
    if (session.handle) Module._ulvaren_editor_close(session.handle);
    if (folders > 0) removeTree('/checked/' + folders);
    folders += 1;
    const dir = '/checked/' + folders;
    writeFiles(Module.FS, dir, files);
    const size = Module.lengthBytesUTF8(dir) + 1;
    const path = Module._malloc(size);
    Module.stringToUTF8(dir, path, size);
    const handle = Module._ulvaren_editor_open(path, level);
    Module._free(path);
    session = { key, handle, fault: Module.UTF8ToString(Module._ulvaren_editor_fault(handle)) };
  }
  return session.key === key ? session : { handle: 0, fault: 'the folder was not sent' };
}

function answer(message) {
  const { handle, fault } = sessionFor(message);
  if (fault) {
    postMessage({ id: message.id, fault });
    return;
  }
  const { scenario } = message;
  const bytes = Module._malloc(Math.max(scenario.length, 1));
  Module.HEAPU8.set(scenario, bytes);
  const findings = Module._ulvaren_editor_check(handle, bytes, scenario.length);
  Module._free(bytes);
  postMessage(findings
    ? { id: message.id, findings: Module.UTF8ToString(findings) }
    : { id: message.id, fault: Module.UTF8ToString(Module._ulvaren_editor_fault(handle)) });
}

onmessage = (event) => {
  if (ready) answer(event.data);
  else waiting.push(event.data);
};

importScripts('folder.js', 'ulvaren-editor.js');
