// SPDX-License-Identifier: MIT
// The page around the game: the canvas the backend draws on, fitted to the
// viewport; the message dialog and the notices; full screen and the pause;
// game folders opened or dropped; gamepads and touch controls; and a small
// interface for tests (window.ulvaren).
'use strict';

// The program's part of Module is set in index.html, which starts loading it.
Object.assign(Module, (function () {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  // Desynchronized: the picture reaches the screen without waiting for the
  // page's own frame, which spares the browser a pass over the page per tick.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const painter = ulvarenCanvasPainter(canvas, context);
  const dialog = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const status = document.getElementById('status');
  const again = document.getElementById('again');
  const replay = document.getElementById('replay');
  const pauseButton = document.getElementById('pause');
  const pausedSign = document.getElementById('paused');
  const notices = document.getElementById('notices');
  let host = 0;
  let running = false;
  let paused = false;
  let opened = 0;
  let current = '/game';  // the folder of the game running or last run

  const keyCode = { Return: 13, Pause: 19, Escape: 27, Space: 32, Left: 37, Up: 38, Right: 39 };

  function setStatus(text) { status.textContent = text; }

  const page = {
    attach(h) { host = h; },
    setCaption(text) { document.title = text; },
    setCanvasSize(width, height) { painter.setClientSize(width, height); },
    fill(left, top, width, height, red, green, blue) { painter.fill(left, top, width, height, red, green, blue); },
    present(pixels, width, height, left, top, destWidth, destHeight) {
      painter.present(pixels, width, height, left, top, destWidth, destHeight);
      if (!cacheRegistered) setTimeout(registerCache, 0);
    },
    setFullscreen(on) {
      if (on) {
        if (document.fullscreenElement !== stage) {
          const request = stage.requestFullscreen ? stage.requestFullscreen() : Promise.reject();
          request.catch(() => { if (host) Module._ulvaren_left_fullscreen(host); });
        }
      } else if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
      }
    },
    screenWidth() { return screen.width; },
    screenHeight() { return screen.height; },
    showMessage(text) {
      messageText.textContent = text;
      if (!dialog.open) dialog.showModal();
      document.getElementById('message-ok').focus();
    },
    messageOpen() { return dialog.open; },
    closeMessage() { if (dialog.open) dialog.close(); },
    gameRunning(on) {
      running = on;
      replay.hidden = on;
      pauseButton.disabled = !on;
      setStatus(on ? 'Playing. Keys below; the game needs no click first.'
        : 'The game has ended. Play again with the button or Enter.');
      if (on) {
        document.activeElement && document.activeElement.blur && document.activeElement.blur();
      } else {
        releaseAll();
      }
    },
    paused(on) {
      paused = on;
      pausedSign.hidden = !on;
      pauseButton.textContent = on ? 'Go on' : 'Pause';
      pauseButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    },
    notice(text) {
      console.warn(text);
      const item = document.createElement('li');
      const line = document.createElement('span');
      line.textContent = text;
      const close = document.createElement('button');
      close.type = 'button';
      close.textContent = 'Dismiss';
      close.addEventListener('click', () => item.remove());
      item.append(line, close);
      notices.append(item);
    },
  };

  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && host) Module._ulvaren_left_fullscreen(host);
  });
  document.getElementById('fullscreen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (host && running) Module._ulvaren_toggle_fullscreen(host);
  });
  again.addEventListener('click', (event) => {
    event.currentTarget.blur();
    start('/game');
  });
  // Playing again starts the same folder afresh, as starting the program anew.
  replay.addEventListener('click', (event) => {
    event.currentTarget.blur();
    start(current);
  });
  window.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.repeat && host && !running && !dialog.open) {
      event.preventDefault();
      start(current);
    }
  });
  pauseButton.addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (host && running) Module._ulvaren_pause(host, -1);
  });

  // Calls into the program with strings in its memory. Not through ccall:
  // the program is always in the middle of a wait, which ccall would take for
  // a wait of the call's own.
  function withStrings(texts, call) {
    const pointers = texts.map((text) => {
      const size = Module.lengthBytesUTF8(text) + 1;
      const pointer = Module._malloc(size);
      Module.stringToUTF8(text, pointer, size);
      return pointer;
    });
    try {
      return call(...pointers);
    } finally {
      pointers.forEach((pointer) => Module._free(pointer));
    }
  }

  function start(folder) {
    if (!host) return;
    current = folder;
    withStrings([folder], (path) => Module._ulvaren_start(host, path));
  }

  // files: [{ path: 'SPRITES.NEW/HERO1.SPR', data: Uint8Array }], paths
  // relative to the game folder, with the names the files had.
  function openFiles(files) {
    if (!host || files.length === 0) return;
    opened += 1;
    const folder = '/opened/' + opened;
    writeFiles(Module.FS, folder, files);
    setStatus('Opened a folder of ' + files.length + ' files.');
    start(folder);
  }

  document.getElementById('folder').addEventListener('change', async (event) => {
    const files = await chosenFiles(event.target.files);
    event.target.value = '';
    openFiles(files);
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const files = await droppedFiles(event.dataTransfer);
    openFiles(files);
  });

  // Keys held by the pads and the touch controls, each by whatever holds
  // it: a key goes down when the first holder takes it and up when the last
  // lets go, so a finger and a pad on the same key do not fight.
  const holders = new Map();
  function hold(key, holder, down) {
    if (!host || !running) return;
    const set = holders.get(key) ?? new Set();
    const before = set.size > 0;
    if (down) set.add(holder); else set.delete(holder);
    holders.set(key, set);
    if (before !== set.size > 0) Module._ulvaren_pad_key(host, down ? 1 : 0, key);
  }
  // Focus lost, tab hidden, game over: the program lets go of every key;
  // what is still pressed here counts again only once pressed anew.
  function releaseAll() {
    holders.clear();
    for (const button of touchButtons) button.pointers.clear();
    if (host && running) Module._ulvaren_release_keys(host);
  }
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'hidden') return;
    releaseAll();
    if (host && running) Module._ulvaren_pause(host, 1);
  });

  // Gamepads: buttons and the stick stand for the keys of the table on the
  // page, pressed and released as they change. Polled only while a pad is
  // connected: an idle page asks the browser for no frames.
  const padHeld = new Map();
  function padKeys(pad) {
    const pressed = (i) => pad.buttons[i] && pad.buttons[i].pressed;
    const x = pad.axes.length > 0 ? pad.axes[0] : 0;
    return new Map([
      [keyCode.Left, pressed(14) || x < -0.5],
      [keyCode.Right, pressed(15) || x > 0.5],
      [keyCode.Up, pressed(0)],
      [keyCode.Space, pressed(1) || pressed(2)],
      [keyCode.Return, pressed(9)],
      [keyCode.Escape, pressed(8)],
      [keyCode.Pause, pressed(16)],
    ]);
  }
  let polling = false;
  function pollPads() {
    const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter(Boolean) : [];
    const wanted = new Map();
    for (const pad of pads) {
      for (const [key, down] of padKeys(pad)) wanted.set(key, wanted.get(key) || down);
    }
    for (const [key, down] of wanted) {
      if ((padHeld.get(key) || false) !== down) {
        padHeld.set(key, down);
        hold(key, 'pad', down);
      }
    }
    polling = pads.length > 0;
    if (polling) requestAnimationFrame(pollPads);
  }
  // The browser polls the pads hundreds of times a second for as long as
  // the page listens for one to connect (or has once asked for the pads),
  // a few percent of a core even with no pad at all. Until a pad shows up,
  // the page listens one second in four: a button held, or pressed again,
  // is seen within the rest. Once this browser has seen a pad, the page
  // listens throughout.
  const PadListenMs = 1000;
  const PadRestMs = 3000;
  const padKey = 'ulvaren-pad-seen';
  let padSeen = false;
  try {
    padSeen = localStorage.getItem(padKey) === '1';
  } catch {
    // storage refused: the page learns of pads afresh
  }
  let padListening = false;
  function padConnected() {
    setStatus('Gamepad connected.');
    if (!padSeen) {
      padSeen = true;
      try {
        localStorage.setItem(padKey, '1');
      } catch {
        // storage refused: remembered for this visit alone
      }
    }
    if (!polling) {
      polling = true;
      requestAnimationFrame(pollPads);
    }
  }
  function listenForPads(on) {
    if (on === padListening) return;
    padListening = on;
    if (on) {
      window.addEventListener('gamepadconnected', padConnected);
    } else {
      window.removeEventListener('gamepadconnected', padConnected);
    }
  }
  (function padWatch() {
    if (padSeen) {
      listenForPads(true);
      return;
    }
    listenForPads(!padListening);
    setTimeout(padWatch, padListening ? PadListenMs : PadRestMs);
  })();

  // Touch controls: shown from the first touch on, hidden again once a key
  // is typed. Each finger holds the button it came down on until it lifts,
  // so walking and jumping go together.
  const touchButtons = [...document.querySelectorAll('#touch [data-key]')].map((element) => ({
    element, key: Number(element.dataset.key), pointers: new Set(),
  }));
  function showTouch(on) {
    if (document.body.classList.contains('touch') === on) return;
    document.body.classList.toggle('touch', on);
    fit();
  }
  document.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') showTouch(true);
  }, true);
  window.addEventListener('keydown', (event) => { if (!event.repeat) showTouch(false); }, true);
  for (const button of touchButtons) {
    const { element, key } = button;
    element.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (key === keyCode.Pause) {
        if (host && running) Module._ulvaren_pause(host, -1);
        return;
      }
      if (key === keyCode.Return && host && !running && !dialog.open) {
        start(current);
        return;
      }
      button.pointers.add(event.pointerId);
      hold(key, 'touch', true);
    });
    const lift = (event) => {
      if (!button.pointers.delete(event.pointerId)) return;
      if (button.pointers.size === 0) hold(key, 'touch', false);
    };
    element.addEventListener('pointerup', lift);
    element.addEventListener('pointercancel', lift);
    element.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // The picture fits the viewport: the largest whole multiple of the frame in
  // device pixels, so every pixel of the game is as many of the screen's;
  // where not even two fit, the largest size that does, pixels repeated.
  const header = document.querySelector('header');
  const touchPanel = document.getElementById('touch');
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth - 16;
    let height = window.innerHeight - header.offsetHeight - 16;
    if (getComputedStyle(touchPanel).position === 'static' && document.body.classList.contains('touch')) {
      height -= touchPanel.offsetHeight;
    }
    const multiple = Math.floor(Math.min((width * ratio) / 320, (height * ratio) / 200));
    let deviceWidth;
    if (multiple >= 2) {
      deviceWidth = 320 * multiple;
    } else {
      deviceWidth = Math.floor(Math.max(Math.min(width, (height * 8) / 5), 80) * ratio / 8) * 8;
    }
    stage.style.setProperty('--width', deviceWidth / ratio + 'px');
    stage.style.setProperty('--height', (deviceWidth * 5) / 8 / ratio + 'px');
  }
  window.addEventListener('resize', fit);
  fit();

  // Opened from a file, the browser refuses the program's own files: the
  // page says what to do instead of loading for ever.
  if (location.protocol === 'file:') {
    setStatus('');
    status.append('This page cannot run from a file. Serve its folder and open it from there: in this ',
      'folder, run ', Object.assign(document.createElement('code'), {
        textContent: 'python3 -m http.server --bind 127.0.0.1 8000' }),
      ' and open ', Object.assign(document.createElement('code'), { textContent: 'http://127.0.0.1:8000/' }), '.');
    status.classList.add('problem');
  }

  // The offline cache fetches the whole site again: not before the picture
  // is up, so the first visit's start does not wait for it.
  let cacheRegistered = false;
  function registerCache() {
    if (cacheRegistered || !('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
    cacheRegistered = true;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  window.addEventListener('load', () => setTimeout(registerCache, 5000));

  // For tests: the running game's state in the replay trace's form (null
  // between games), whether a game runs, and opening files without a picker.
  window.ulvaren = {
    state() { return host ? JSON.parse(Module.UTF8ToString(Module._ulvaren_state(host))) : null; },
    running() { return running; },
    paused() { return paused; },
    message() { return dialog.open ? messageText.textContent : null; },
    openFiles,
    // Plays the bundled episode from a replay script's events instead of the
    // clock and the keys; "" or what is wrong with the script.
    playScript(text) {
      Module.FS.writeFile('/tmp/input.rep', text);
      return withStrings(['/game', '/tmp/input.rep'],
        (folder, script) => Module.UTF8ToString(Module._ulvaren_play_script(host, folder, script)));
    },
  };

  return { ulvarenPage: page, canvas };
})());
if (Module.pageAwaited) {
  Module.pageAwaited = false;
  Module.removeRunDependency('page');
}
