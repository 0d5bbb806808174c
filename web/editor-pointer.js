// SPDX-License-Identifier: MIT
// The mouse, the pen and touch on the screen: painting and erasing tiles,
// rectangles, and placing, moving and deleting enemies; the tools, and the
// keyboard's shortcuts.
import {
  $, S, GW, GH, COLS, ROWS, CELL_W, CELL_H, MAX_ENEMIES, ENEMY_W, ENEMY_H, setStatus, snapshot,
} from './editor-state.js';
import { draw } from './editor-draw.js';
import { change, changedSince, redoOne, showScreen, undoOne } from './editor-history.js';
import { buildPalettes } from './editor-open.js';
import { playTest } from './editor-playtest.js';
import { save } from './editor-save.js';

const view = $('view');
let stroke = null;       // the pointer held down: { before, screen, erase }
let dragging = null;     // { index, dx, dy } while an enemy is moved

function where(event) {
  const box = view.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) * GW) / box.width);
  const y = Math.floor(((event.clientY - box.top) * GH) / box.height);
  return { x, y, col: Math.floor(x / CELL_W), row: Math.floor(y / CELL_H) };
}
const inGrid = (p) => p.col >= 0 && p.col < COLS && p.row >= 0 && p.row < ROWS;
function enemyAt(p) {
  const list = S.screens[S.current].enemies;
  for (let i = list.length - 1; i >= 0; i -= 1) {
    const [x, y] = list[i];
    if (p.x >= x && p.x < x + ENEMY_W && p.y >= y && p.y < y + ENEMY_H) return i;
  }
  return -1;
}
// Raw edits during a stroke; the stroke as a whole is one change.
function paintAt(p, erase) {
  if (inGrid(p)) S.screens[S.current].tiles[p.row * COLS + p.col] = erase ? 0 : S.tileValue;
  draw();
}

// Enemies: the right button deletes, a press on one chooses and moves it,
// a press elsewhere places a new one.
function pressEnemy(p, button) {
  const enemies = S.screens[S.current].enemies;
  const hit = enemyAt(p);
  if (button === 2) {
    if (hit >= 0) enemies.splice(hit, 1);
    S.chosenEnemy = -1;
  } else if (hit >= 0) {
    S.chosenEnemy = hit;
    const [x, y] = enemies[hit];
    dragging = { index: hit, dx: p.x - x, dy: p.y - y };
  } else if (enemies.length < MAX_ENEMIES && p.x >= 0 && p.y >= 0) {
    // Placed standing on the row below the one clicked, as the game walks it.
    const x = Math.max(0, Math.min(p.x - ENEMY_W / 2, GW - ENEMY_W)) | 0;
    const y = Math.max(0, Math.min(p.row, ROWS - 1)) * CELL_H;
    enemies.push([x, y, S.enemyType]);
    S.chosenEnemy = enemies.length - 1;
    dragging = { index: S.chosenEnemy, dx: p.x - x, dy: p.y - y };
  } else {
    setStatus('A screen holds at most 5 enemies.');
  }
  draw();
}

view.addEventListener('contextmenu', (event) => event.preventDefault());
view.addEventListener('pointerdown', (event) => {
  if (!S.info) return;
  event.preventDefault();
  view.setPointerCapture(event.pointerId);
  const p = where(event);
  const erase = event.button === 2 || S.tool === 'erase';
  stroke = { before: snapshot(), screen: S.current, erase };
  if (S.tool === 'enemy') {
    pressEnemy(p, event.button);
  } else if (S.tool === 'rect' && !erase) {
    S.rectangle = [p.col, p.row, p.col, p.row];
    draw();
  } else {
    paintAt(p, erase);
  }
});
view.addEventListener('pointermove', (event) => {
  if (!stroke) return;
  const p = where(event);
  if (dragging) {
    const e = S.screens[S.current].enemies[dragging.index];
    e[0] = Math.max(0, Math.min(p.x - dragging.dx, GW - 1));
    // An enemy stands on a row: its y snaps to the top of a row.
    e[1] = Math.max(0, Math.min(Math.round((p.y - dragging.dy) / CELL_H), ROWS - 1)) * CELL_H;
    draw();
  } else if (S.rectangle) {
    S.rectangle[2] = Math.max(0, Math.min(p.col, COLS - 1));
    S.rectangle[3] = Math.max(0, Math.min(p.row, ROWS - 1));
    draw();
  } else if (S.tool !== 'enemy') {
    paintAt(p, stroke.erase);
  }
});
function endStroke() {
  if (!stroke) return;
  if (S.rectangle) {
    const [c0, r0, c1, r1] = S.rectangle;
    for (let r = Math.max(0, Math.min(r0, r1)); r <= Math.min(ROWS - 1, Math.max(r0, r1)); r += 1) {
      for (let c = Math.max(0, Math.min(c0, c1)); c <= Math.min(COLS - 1, Math.max(c0, c1)); c += 1) {
        S.screens[S.current].tiles[r * COLS + c] = S.tileValue;
      }
    }
    S.rectangle = null;
  }
  const { before, screen } = stroke;
  stroke = null;
  dragging = null;
  changedSince(before, screen);
}
view.addEventListener('pointerup', endStroke);
view.addEventListener('pointercancel', endStroke);

export function setTool(name) {
  S.tool = name;
  for (const button of document.querySelectorAll('#tools [data-tool]')) {
    button.setAttribute('aria-pressed', String(button.dataset.tool === name));
  }
  if (S.info) buildPalettes();
}
for (const button of document.querySelectorAll('#tools [data-tool]')) {
  button.addEventListener('click', () => setTool(button.dataset.tool));
}

window.addEventListener('keydown', (event) => {
  if (!S.info || $('playtest').open || event.target instanceof HTMLSelectElement) return;
  const ctrl = event.ctrlKey || event.metaKey;
  const key = event.key.toLowerCase();
  let done = true;
  if (ctrl && key === 'z' && !event.shiftKey) undoOne();
  else if (ctrl && (key === 'y' || (key === 'z' && event.shiftKey))) redoOne();
  else if (ctrl && key === 's') save();
  else if (ctrl || event.altKey) done = false;
  else if (key === 'b') setTool('paint');
  else if (key === 'r') setTool('rect');
  else if (key === 'e') setTool('erase');
  else if (key === 'n') setTool('enemy');
  else if (key === 'g') { S.grid = !S.grid; $('grid').checked = S.grid; draw(); }
  else if (key === 'p') playTest();
  else if (event.key === 'PageUp') showScreen(S.current - 1);
  else if (event.key === 'PageDown') showScreen(S.current + 1);
  else if (event.key === 'Delete' && S.chosenEnemy >= 0) {
    const index = S.chosenEnemy;
    S.chosenEnemy = -1;
    change(() => S.screens[S.current].enemies.splice(index, 1));
  } else done = false;
  if (done) event.preventDefault();
});
