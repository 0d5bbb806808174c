// The game's sounds in the page: the Web Audio graph the web backend plays
// its clips through, started at the first key or touch as browsers require,
// and what it played, for tests (window.ulvarenSound.played()). It rests
// while nothing sounds.
'use strict';

window.ulvarenSound = (function () {
  const clips = [];
  const playing = new Map();  // clip number: its looping sources
  const played = [];
  let context = null;
  let master = null;
  let muted = false;
  let volume = 1;
  const pendingLoops = new Set();
  // A running context keeps the browser's audio output busy even in silence:
  // once nothing has sounded for a moment it is suspended, and woken by the
  // next clip.
  const quietMs = 1000;
  let sounding = 0;
  let quietTimer = 0;
  let restingQuiet = false;

  function wake() {
    clearTimeout(quietTimer);
    quietTimer = 0;
    if (restingQuiet) {
      restingQuiet = false;
      context.resume();
    }
  }
  function quieter() {
    sounding -= 1;
    restSoon();
  }
  function restSoon() {
    if (sounding > 0 || quietTimer) return;
    quietTimer = setTimeout(() => {
      quietTimer = 0;
      if (sounding === 0 && context.state === 'running') {
        restingQuiet = true;
        context.suspend();
      }
    }, quietMs);
  }

  function level() { return muted ? 0 : volume; }

  function buffer(clip) {
    if (!clip.buffer && clip.samples.length > 0) {
      clip.buffer = context.createBuffer(1, clip.samples.length, clip.rate);
      const data = clip.buffer.getChannelData(0);
      for (let i = 0; i < clip.samples.length; i++) data[i] = clip.samples[i] / 32768;
    }
    return clip.buffer;
  }

  function start(number, loop) {
    const clip = clips[number];
    if (!clip || !context) return;
    const data = buffer(clip);
    if (!data) return;
    wake();
    const source = context.createBufferSource();
    source.buffer = data;
    source.loop = loop;
    source.connect(master);
    sounding += 1;
    source.addEventListener('ended', quieter);
    source.start();
    played.push({ name: clip.name, loop, time: context.currentTime });
    if (loop) {
      if (!playing.has(number)) playing.set(number, []);
      playing.get(number).push(source);
    }
  }

  // A loop asked for before the page could make a sound (the title tune),
  // or before its clip came, starts with the first key or touch, or with
  // the clip.
  function unlock() {
    if (!context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
      master = context.createGain();
      master.gain.value = level();
      master.connect(context.destination);
      for (const number of [...pendingLoops]) {
        if (clips[number]) {
          pendingLoops.delete(number);
          start(number, true);
        }
      }
      restSoon();
    }
    // Suspended by the browser until now, not for quiet.
    if (context.state === 'suspended' && !restingQuiet) context.resume();
  }
  for (const type of ['keydown', 'pointerdown', 'touchstart']) {
    window.addEventListener(type, unlock, { capture: true });
  }

  return {
    load(number, name, samples, rate) {
      clips[number] = { name, samples: samples.slice(), rate, buffer: null };
      if (context && pendingLoops.delete(number)) start(number, true);
    },
    forget() { clips.length = 0; },
    play(number, loop) {
      if (context && clips[number]) start(number, loop);
      else if (loop) pendingLoops.add(number);
    },
    stop(number) {
      pendingLoops.delete(number);
      for (const source of playing.get(number) || []) source.stop();
      playing.delete(number);
    },
    setMuted(on) {
      muted = on;
      if (master) master.gain.value = level();
    },
    setVolume(percent) {
      volume = Math.max(0, Math.min(100, percent)) / 100;
      if (master) master.gain.value = level();
    },
    // For tests: every clip started on the graph, in order, and the mute.
    played() { return played.slice(); },
    muted() { return muted; },
    contextState() { return context ? context.state : 'none'; },
  };
})();
