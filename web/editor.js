// SPDX-License-Identifier: MIT
// The level editor's page. Every picture of a screen, every tile and enemy
// picture, the level source, the scenario file and the warnings come from
// the game's and the level tool's own code in ulvaren-editor.wasm; the page's
// parts hold the level being edited, its history, the pointer and the files.
import { S, dirty, setStatus, snapshot } from './editor-state.js';
import { fit } from './editor-draw.js';
import { openFiles, openFolder, openLevel } from './editor-open.js';
import { check, checking } from './editor-warnings.js';
import { savedFiles } from './editor-save.js';
import './editor-history.js';
import './editor-pointer.js';
import './editor-playtest.js';

// For tests: the level as the editor holds it, its warnings, the files a
// save writes, and the screen's scale on the page.
window.ulvarenEditor = {
  ready: () => S.info !== null,
  level: () => (S.info ? S.info.level : 0),
  screens: () => JSON.parse(snapshot()),
  current: () => S.current,
  scale: () => S.scale,
  findings: () => S.findings.map((f) => ({ screen: f.screen, severity: f.severity, text: f.text, place: f.place })),
  trail: (screen) => S.trails.get(screen) ?? null,
  undoCount: () => S.undo.length,
  dirty,
  savedFiles: () => savedFiles().map((f) => ({ name: f.name, data: Array.from(f.data) })),
  open: (level) => openLevel(level),
  openFiles,
  check,
  checking,
};

// The program finds its settings here when it loads. The episode it packs
// is the game's, byte for byte: it reads the game's file of it.
window.Module = {
  locateFile(path, prefix) { return prefix + (path === 'ulvaren-editor.data' ? 'ulvaren.data' : path); },
  onRuntimeInitialized() {
    fit();
    openFolder('/game');
  },
  print(line) { console.log(line); },
  printErr(line) { console.warn(line); },
  onAbort() { setStatus('The editor could not be loaded; reload the page to try again.'); },
};

const program = document.createElement('script');
program.src = 'ulvaren-editor.js';
program.async = true;
program.addEventListener('error', () => setStatus('The editor could not be loaded; reload the page to try again.'));
document.body.append(program);

// The offline cache holds the editor too: a maker who never opened the game
// page gets it as well.
if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  window.addEventListener('load', () => setTimeout(() => navigator.serviceWorker.register('sw.js').catch(() => {}), 5000));
}
