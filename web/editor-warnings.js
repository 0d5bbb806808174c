// SPDX-License-Identifier: MIT
// Warnings as the level changes: the level tool's check, run by the program
// on the level as it is, each finding listed and marked where it applies.
import { $, S, CELL_W, CELL_H, GW, encodeLevel, setStatus, text, withBytes } from './editor-state.js';
import { draw } from './editor-draw.js';
import { listScreens } from './editor-history.js';

let checkTimer = 0;

// The check runs once a burst of changes has settled.
export function scheduleCheck() {
  clearTimeout(checkTimer);
  checkTimer = setTimeout(check, 120);
}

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

export function check() {
  if (!S.handle || !S.info) return;
  let list;
  try {
    list = JSON.parse(text(withBytes(encodeLevel(), (bytes, size) => Module._ulvaren_editor_check(S.handle, bytes, size))));
  } catch (error) {
    setStatus(String(error.message ?? error));
    return;
  }
  const prefix = S.info.file + ': screen ';
  S.findings = list.map((f) => {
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

export function showFindings() {
  $('warnings').replaceChildren(...S.findings.map((f, i) => {
    const item = document.createElement('li');
    item.value = i + 1;
    item.textContent = f.severity + ': ' + f.text;
    if (f.severity === 'error' || f.severity === 'note') item.classList.add(f.severity);
    if (f.screen === S.current + 1) item.classList.add('here');
    return item;
  }));
  if (S.findings.length === 0) $('warnings').append(Object.assign(document.createElement('li'), { textContent: 'None.' }));
}
