// SPDX-License-Identifier: MIT
// Warnings as the level changes: the level tool's check, run by the program
// on the level as it is, each finding listed and marked where it applies.
// The screen changed and its neighbours are checked at once; the whole level,
// whose check takes seconds when it is long, in a worker, whose findings
// replace all when they come for the level as it still is.
import { $, S, CELL_W, CELL_H, GW, encodeLevel, folderFiles, setStatus, snapshot, text, withBytes } from './editor-state.js';
import { draw } from './editor-draw.js';
import { listScreens } from './editor-history.js';

let checkTimer = 0;

// The check runs once a burst of changes has settled.
export function scheduleCheck() {
  clearTimeout(checkTimer);
  checkTimer = setTimeout(checkChange, 120);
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

// The findings of the check's JSON, for screens numbered from `from` on.
function findingsOf(json, from = 0) {
  const prefix = S.info.file + ': screen ';
  return JSON.parse(json).map((f) => {
    let screen = 0;
    let rest = f.text;
    if (f.text.startsWith(prefix)) {
      const m = /^(\d+): /.exec(f.text.slice(prefix.length));
      if (m) {
        screen = Number(m[1]) + from;
        rest = f.text.slice(prefix.length + m[0].length);
      }
    }
    return renumbered({ error: f.severity === 'error', severity: f.severity, text: f.text, rest }, screen);
  });
}

function renumbered(finding, screen) {
  if (!screen) return { ...finding, screen, place: null };
  const short = finding.rest.length > 60 ? finding.rest.slice(0, 57) + '…' : finding.rest;
  return { ...finding, screen, text: S.info.file + ': screen ' + screen + ': ' + finding.rest, place: placeOf(finding.rest), short };
}

function runCheck(handle, bytes) {
  return text(withBytes(bytes, (pointer, size) => Module._ulvaren_editor_check(handle, pointer, size)));
}

function show(findings) {
  S.findings = findings;
  listScreens();
  draw();
  showFindings();
}

const levelKey = () => S.folder + ':' + S.info.level + ':' + S.handle;
let checked = { key: '', length: 0 };  // the level the findings are of, and its screens then

// The whole check, here and now.
export function check() {
  if (!S.handle || !S.info) return;
  try {
    show(findingsOf(runCheck(S.handle, encodeLevel())));
    checked = { key: levelKey(), length: S.screens.length };
  } catch (error) {
    setStatus(String(error.message ?? error));
  }
}

// The screen shown and those beside it, checked as a level of their own:
// the hero walks into the screen shown from the one before, as he does in
// the level, and the findings of the one before, which would be judged as if
// the level started there, are left to the whole check. Findings of other
// screens follow the screens moved.
function checkAround() {
  const k = S.current;
  const from = Math.max(0, k - 1);
  const to = Math.min(S.screens.length, k + 2);
  const fresh = findingsOf(runCheck(S.handle, encodeLevel(from, to)), from);
  if (from === 0 && to === S.screens.length) {
    show(fresh);
    return true;
  }
  let old = checked.key === levelKey() ? S.findings : [];
  const delta = S.screens.length - checked.length;
  if (delta > 0) old = old.map((f) => (f.screen >= k + 1 ? renumbered(f, f.screen + delta) : f));
  if (delta < 0) {
    old = old.filter((f) => f.screen !== k + 1).map((f) => (f.screen >= k + 2 ? renumbered(f, f.screen + delta) : f));
  }
  const lo = from === 0 ? 1 : k + 1;
  const inRange = (f) => f.screen >= lo && f.screen <= to;
  show(old.filter((f) => !inRange(f)).concat(fresh.filter(inRange)).sort((a, b) => a.screen - b.screen));
  return false;
}

function checkChange() {
  checkTimer = 0;
  if (!S.handle || !S.info) return;
  let whole;
  try {
    whole = checkAround();
  } catch (error) {
    setStatus(String(error.message ?? error));
    return;
  }
  checked = { key: levelKey(), length: S.screens.length };
  if (!whole) checkWhole();
}

// The worker of the whole check, started with the first long level; null
// where none can run, and the check runs here.
let worker;
let busy = false;
let wanted = false;
let sentKey = '';
let asked = 0;
let sent = { id: 0, key: '', state: '' };

// Whether findings are still to come for the level as it is.
export const checking = () => checkTimer !== 0 || busy || wanted;

function startWorker() {
  if (worker !== undefined) return worker;
  try {
    worker = new Worker('editor-check.js');
  } catch {
    worker = null;
    return worker;
  }
  worker.onmessage = ({ data }) => {
    busy = false;
    if (data.id === sent.id && sent.key === levelKey() && sent.state === snapshot()) {
      if (data.fault) setStatus(data.fault);
      else show(findingsOf(data.findings));
    }
    if (wanted) sendWhole();
  };
  worker.onerror = (event) => {
    event.preventDefault();
    console.warn('the check\'s worker failed:', event.message);
    worker = null;
    busy = false;
    check();
  };
  return worker;
}

function checkWhole() {
  if (!startWorker()) {
    check();
    return;
  }
  wanted = true;
  if (!busy) sendWhole();
}

function sendWhole() {
  wanted = false;
  busy = true;
  asked += 1;
  sent = { id: asked, key: levelKey(), state: snapshot() };
  const message = { id: asked, key: sent.key, level: S.info.level, scenario: encodeLevel() };
  if (sentKey !== sent.key) {
    message.files = folderFiles(S.folder);
    sentKey = sent.key;
  }
  worker.postMessage(message);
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
