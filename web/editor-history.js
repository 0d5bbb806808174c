// SPDX-License-Identifier: MIT
// Changes to the level and their history: every change keeps the level as
// it was for undo, is kept in the browser's storage until saved, and brings
// the picture, the list of screens and the warnings up to date.
import { $, S, emptyScreen, folderName, snapshot, storageKey } from './editor-state.js';
import { draw } from './editor-draw.js';
import { scheduleCheck, showFindings } from './editor-warnings.js';

// Every change goes through here: the state before it is kept for undo.
export function change(edit) {
  const before = snapshot();
  edit();
  if (snapshot() === before) return;
  S.undo.push({ state: before, screen: S.current });
  S.redo = [];
  changed(true);
}

// A change made in steps (a stroke of the pointer) that began at `before`.
export function changedSince(before, screen) {
  if (snapshot() === before) {
    draw();
    return;
  }
  S.undo.push({ state: before, screen });
  S.redo = [];
  changed(true);
}

export function travel(from, to) {
  const step = from.pop();
  if (!step) return;
  to.push({ state: snapshot(), screen: S.current });
  S.screens = JSON.parse(step.state);
  S.current = Math.min(step.screen, S.screens.length - 1);
  S.chosenEnemy = -1;
  changed(true);
}
export const undoOne = () => travel(S.undo, S.redo);
export const redoOne = () => travel(S.redo, S.undo);

export function changed(edited) {
  $('undo').disabled = S.undo.length === 0;
  $('redo').disabled = S.redo.length === 0;
  if (edited) {
    const state = snapshot();
    if (state === S.savedState) localStorage.removeItem(storageKey());
    else localStorage.setItem(storageKey(), '{"folder":' + JSON.stringify(folderName()) + ',"screens":' + state + '}');
  }
  listScreens();
  draw();
  scheduleCheck();
}

export function listScreens() {
  $('screen-list').replaceChildren(...S.screens.map((_, i) => {
    const button = document.createElement('button');
    button.type = 'button';
    const warned = S.findings.some((f) => f.screen === i + 1 && (f.severity === 'error' || f.severity === 'warning'));
    button.textContent = String(i + 1) + (warned ? ' ⚠' : '');
    button.setAttribute('aria-current', String(i === S.current));
    button.addEventListener('click', () => showScreen(i));
    return button;
  }));
  $('remove').disabled = S.screens.length <= 1;
  $('left').disabled = S.current === 0;
  $('right').disabled = S.current === S.screens.length - 1;
}

export function showScreen(i) {
  S.current = Math.max(0, Math.min(i, S.screens.length - 1));
  S.chosenEnemy = -1;
  listScreens();
  draw();
  showFindings();
}

function move(by) {
  const to = S.current + by;
  if (to < 0 || to >= S.screens.length) return;
  change(() => {
    [S.screens[S.current], S.screens[to]] = [S.screens[to], S.screens[S.current]];
    S.current = to;
  });
}

$('undo').addEventListener('click', undoOne);
$('redo').addEventListener('click', redoOne);
$('add').addEventListener('click', () => change(() => { S.screens.splice(S.current + 1, 0, emptyScreen()); S.current += 1; }));
$('duplicate').addEventListener('click', () => change(() => {
  S.screens.splice(S.current + 1, 0, JSON.parse(JSON.stringify(S.screens[S.current])));
  S.current += 1;
}));
$('remove').addEventListener('click', () => change(() => {
  if (S.screens.length <= 1) return;
  S.screens.splice(S.current, 1);
  S.current = Math.min(S.current, S.screens.length - 1);
}));
$('left').addEventListener('click', () => move(-1));
$('right').addEventListener('click', () => move(1));
