// SPDX-License-Identifier: MIT
// The play-test inside the level editor: the game's own program on a game
// folder the editor hands over, started at once. When the hero dies, the
// player presses Escape or the level is left, the editor is told how play
// ended and on which of the level's screens.
'use strict';

var Module = (function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const paintFrame = ulvarenFramePainter(context);
  const status = document.getElementById('status');
  let host = 0;
  let running = false;
  let pending = null;      // the folder the editor sent before the program was ready
  let startWords = '';     // where the play-test starts: level, hero's height, jump, speed
  let games = 0;           // games started so far: the first is the bundled episode's title
  let target = Infinity;   // the game that is the play-test
  let startWanted = false;
  let playing = null;      // { screen, lastX, started, deadSince }
  const folder = '/playtest';

  function tell(message) { window.parent.postMessage({ ulvarenPlay: message }, location.origin); }

  const page = {
    attach(h) {
      host = h;
      if (pending) begin(pending);
    },
    setCaption() {},
    setCanvasSize(width, height) {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    },
    fill(left, top, width, height, red, green, blue) {
      context.fillStyle = 'rgb(' + red + ',' + green + ',' + blue + ')';
      context.fillRect(left, top, width, height);
    },
    present: paintFrame,
    setFullscreen() { Module._ulvaren_left_fullscreen(host); },
    screenWidth() { return screen.width; },
    screenHeight() { return screen.height; },
    // A message ends the play-test: "Game Over", "You completed all levels!"
    // or a fault in the level.
    showMessage(text) { finish(text); },
    messageOpen() { return false; },
    closeMessage() {},
    gameRunning(on) {
      running = on;
      if (on) games += 1;
      if (on && startWanted) startPlayTest();
      else if (!on && playing && games >= target) finish('The game ended');
    },
    paused() {},
    notice(text) { console.warn(text); },
  };

  function state() {
    return host ? JSON.parse(Module.UTF8ToString(Module._ulvaren_state(host))) : null;
  }

  function finish(reason) {
    if (!playing) return;
    const screenNumber = playing.screen;
    const trail = playing;
    playing = null;
    tell({ ended: reason, screen: screenNumber, trail: trail.trail });
  }

  // files: [{ path, data }]; the game starts as the words say.
  function begin({ ulvarenPlayFiles: files, ulvarenPlayStart: words }) {
    pending = null;
    startWords = words ?? '';
    Module.FS.mkdirTree(folder);
    for (const file of files) {
      const parts = file.path.split('/');
      const name = parts.pop();
      const dir = [folder].concat(parts).join('/');
      Module.FS.mkdirTree(dir);
      Module.FS.writeFile(dir + '/' + name, file.data);
    }
    // A start asked for before the first game runs would be taken by it.
    if (running) startPlayTest();
    else startWanted = true;
    playing = { screen: 0, lastX: null, started: false, deadSince: 0, pressed: 0, trail: [[]] };
    status.textContent = 'Play-test: Escape ends it.';
    window.focus();
    setTimeout(watch, 60);
  }

  function startPlayTest() {
    startWanted = false;
    target = games + 1;
    const text = (value) => {
      const size = Module.lengthBytesUTF8(value) + 1;
      const pointer = Module._malloc(size);
      Module.stringToUTF8(value, pointer, size);
      return pointer;
    };
    const path = text(folder);
    const words = text(startWords);
    Module._ulvaren_start_at(host, path, words);
    Module._free(path);
    Module._free(words);
  }

  // Past the title at once; then each screen change is counted (the hero
  // appears at the left edge again), and death, Escape or the end of the
  // level return to the editor.
  function watch() {
    if (!playing) return;
    const s = games >= target ? state() : null;
    if (s && running) {
      if (s.FState === 'gsTitle' && !playing.started) {
        if (playing.pressed === 0) {
          Module._ulvaren_pad_key(host, 1, 13);
          playing.pressed = 1;
        } else {
          Module._ulvaren_pad_key(host, 0, 13);
          playing.pressed = 0;
        }
      } else if (s.FState === 'gsPlaying') {
        if (playing.pressed) {
          Module._ulvaren_pad_key(host, 0, 13);
          playing.pressed = 0;
        }
        playing.started = true;
        if (playing.lastX !== null && s.FX < playing.lastX - 100) {
          playing.screen += 1;
          playing.trail.push([]);
        }
        playing.lastX = s.FX;
        // Where he went on each screen, for the editor to draw.
        const path = playing.trail[playing.screen];
        const last = path[path.length - 1];
        if (!last || last[0] !== s.FX || last[1] !== s.FY) path.push([s.FX, s.FY]);
        if (s.FQuit) return finish('Escape');
        if (s.FHeroDead) {
          playing.deadSince ||= performance.now();
          if (performance.now() - playing.deadSince > 1200) return finish('The hero died');
        }
      } else if (playing.started) {
        return finish('The game ended');
      }
    }
    setTimeout(watch, 40);
  }

  window.addEventListener('message', (event) => {
    if (event.origin !== location.origin || !event.data || !event.data.ulvarenPlayFiles) return;
    if (host) begin(event.data);
    else pending = event.data;
  });

  const program = document.createElement('script');
  program.src = 'ulvaren.js';
  program.async = true;
  document.body.append(program);

  // For tests: the play-test's state (null before it runs), and the screen
  // of the level it is on.
  window.ulvarenPlay = { state: () => (games >= target ? state() : null), screen: () => (playing ? playing.screen : -1) };

  return {
    ulvarenPage: page,
    canvas,
    setStatus() {},
    print(text) { console.log(text); },
    printErr(text) { console.warn(text); },
  };
})();
