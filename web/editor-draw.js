// SPDX-License-Identifier: MIT
// The screen on the page: the picture the game's own renderer makes of it,
// at the page's crisp scale, with the grid, the rectangle being drawn, the
// enemy chosen, the hero's path in the last play-test and the warnings' marks.
import {
  $, S, GW, GH, COLS, ROWS, CELL_W, CELL_H, ENEMY_W, ENEMY_H, encodeScreen, fault, setStatus, withBytes,
} from './editor-state.js';

const view = $('view');
const ctx = view.getContext('2d', { alpha: false });
const frame = document.createElement('canvas');
frame.width = GW;
frame.height = GH;
const frameCtx = frame.getContext('2d');

export function fit() {
  const room = Math.min(document.documentElement.clientWidth - 360, window.innerHeight - 200);
  S.scale = Math.max(2, Math.min(4, Math.floor(Math.max(room, 0) / GW)));
  if (document.documentElement.clientWidth < 2 * GW + 40) S.scale = 1;
  view.width = GW * S.scale;
  view.height = GH * S.scale;
  draw();
}

export function draw() {
  if (!S.handle || !S.info) return;
  const pointer = withBytes(encodeScreen(S.screens[S.current]),
    (bytes, size) => Module._ulvaren_editor_draw(S.handle, bytes, size, S.current === 0 ? 1 : 0));
  if (!pointer) {
    setStatus(fault());
    return;
  }
  frameCtx.putImageData(new ImageData(new Uint8ClampedArray(Module.HEAPU8.subarray(pointer, pointer + GW * GH * 4)),
    GW, GH), 0, 0);
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(frame, 0, 0, GW * S.scale, GH * S.scale);
  const s = S.scale;
  if (S.grid) {
    ctx.strokeStyle = 'rgba(255,255,255,0.35)';
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (let c = 0; c <= COLS; c += 1) { ctx.moveTo(c * CELL_W * s + 0.5, 0); ctx.lineTo(c * CELL_W * s + 0.5, ROWS * CELL_H * s); }
    for (let r = 0; r <= ROWS; r += 1) { ctx.moveTo(0, r * CELL_H * s + 0.5); ctx.lineTo(COLS * CELL_W * s, r * CELL_H * s + 0.5); }
    ctx.stroke();
  }
  if (S.rectangle) {
    const [c0, r0, c1, r1] = S.rectangle;
    ctx.strokeStyle = '#fc4';
    ctx.lineWidth = 2;
    ctx.strokeRect(Math.min(c0, c1) * CELL_W * s, Math.min(r0, r1) * CELL_H * s,
      (Math.abs(c1 - c0) + 1) * CELL_W * s, (Math.abs(r1 - r0) + 1) * CELL_H * s);
  }
  const chosen = S.chosenEnemy >= 0 && S.screens[S.current].enemies[S.chosenEnemy];
  if (chosen) {
    const [x, y] = chosen;
    ctx.strokeStyle = '#4cf';
    ctx.lineWidth = 2;
    ctx.strokeRect(x * s, y * s, ENEMY_W * s, ENEMY_H * s);
  }
  drawTrail();
  drawMarks();
}

// Where the hero went on this screen in the last play-test: his middle.
function drawTrail() {
  const path = S.trails.get(S.current);
  if (!path || path.length < 2) return;
  const s = S.scale;
  ctx.strokeStyle = 'rgba(80, 220, 255, 0.85)';
  ctx.lineWidth = Math.max(1, s - 1);
  ctx.beginPath();
  path.forEach(([x, y], i) => (i === 0 ? ctx.moveTo : ctx.lineTo).call(ctx, (x + 15) * s, (y + 12) * s));
  ctx.stroke();
}

// A warning's mark: a ring at its place with its number and text beside.
function drawMarks() {
  const s = S.scale;
  ctx.font = 'bold ' + Math.max(11, 5 * s) + 'px sans-serif';
  ctx.textBaseline = 'middle';
  S.findings.forEach((f, i) => {
    if (f.screen !== S.current + 1) return;
    const [x, y] = f.place ?? [4, 4 + 14 * i];
    const colour = { error: ['#f44', '#f88'], warning: ['#fc4', '#fd6'] }[f.severity] ?? ['#6cf', '#9df'];
    ctx.strokeStyle = colour[0];
    ctx.lineWidth = 2;
    ctx.beginPath();
    ctx.arc(x * s, y * s, 6 * s, 0, 2 * Math.PI);
    ctx.stroke();
    const label = (i + 1) + '. ' + f.short;
    const w = ctx.measureText(label).width;
    const left = Math.min(x * s + 8 * s, view.width - w - 6);
    ctx.fillStyle = 'rgba(0,0,0,0.7)';
    ctx.fillRect(left - 3, y * s - 8 * s / 2 - 4, w + 6, 8 * s / 2 * 2 + 8);
    ctx.fillStyle = colour[1];
    ctx.fillText(label, left, y * s);
  });
}

$('grid').addEventListener('change', (event) => { S.grid = event.target.checked; draw(); });
window.addEventListener('resize', fit);
