// SPDX-License-Identifier: MIT
// "Play from this screen": the game's own program, in a frame of the page,
// on the level as it is in the editor, started at the screen shown with the
// hero as he walks in; when play ends the editor shows the screen where it
// ended and the hero's path.
import { $, S, encodeLevel, folderFiles, setStatus, text, withBytes } from './editor-state.js';
import { showScreen } from './editor-history.js';

// The game folder as the game sees it while this level is played, with
// the level's screens from the one shown on: the lists of every level, so
// the banks hold what the levels before left in them, and no other level's
// screens, so leaving the last screen ends the play-test.
function playFiles() {
  const files = folderFiles(S.folder, (path) => /^level[0-9]+\.sf!$/i.test(path));
  files.push({ path: 'LEVEL' + S.info.level + '.SF!', data: encodeLevel(S.current) });
  return files;
}

// The level, and the hero as he walks in from the screens before the one
// shown, in the words the play-test's program takes.
function playStartWords() {
  const entry = JSON.parse(text(withBytes(encodeLevel(),
    (bytes, size) => Module._ulvaren_editor_entry(S.handle, bytes, size, S.current))));
  return [S.info.level, entry.y, entry.jump, entry.velY].join(' ');
}

let playStart = 0;
export function playTest() {
  if (!S.info || $('playtest').open) return;
  let files;
  let start;
  try {
    files = playFiles();
    start = playStartWords();
  } catch (error) {
    setStatus('Cannot play-test: ' + (error.message ?? error));
    return;
  }
  playStart = S.current;
  const frameElement = $('game');
  frameElement.onload = () => {
    frameElement.contentWindow.postMessage({ ulvarenPlayFiles: files, ulvarenPlayStart: start }, location.origin);
    frameElement.contentWindow.focus();
  };
  frameElement.src = 'editor-play.html';
  $('playtest').showModal();
  setStatus('Play-testing from screen ' + (S.current + 1) + '.');
}

window.addEventListener('message', (event) => {
  if (event.origin !== location.origin || !event.data || !event.data.ulvarenPlay) return;
  const { ended, screen, trail } = event.data.ulvarenPlay;
  S.trails = new Map((trail ?? []).map((path, i) => [playStart + i, path]));
  $('playtest').close();
  $('game').src = 'about:blank';
  showScreen(Math.min(playStart + screen, S.screens.length - 1));
  setStatus('Play-test ended on screen ' + (playStart + screen + 1) + ': ' + ended + '.');
});
// Escape closes the dialog before the game in it sees the key.
$('playtest').addEventListener('cancel', (event) => {
  event.preventDefault();
  $('game').contentWindow?.focus();
});
$('play').addEventListener('click', playTest);
