// The page around the game: the canvas, the keys, the tab's visibility, the sound and the
// gamepad. The game itself runs in glix.wasm and calls the functions of glixPage.
'use strict';

const glixPage = (() => {
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', {alpha: false});
  const status = document.getElementById('status');
  const query = new URLSearchParams(location.search);

  // The font, fetched and unpacked while the game loads; null when it cannot be had, which
  // the page says, and the game then ends before it shows anything.
  const font = fetch('default8x16.psf.gz')
      .then((response) => {
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        return response.body.pipeThrough(new DecompressionStream('gzip'));
      })
      .then((stream) => new Response(stream).arrayBuffer())
      .then((buffer) => (page.fontBytes = new Uint8Array(buffer)))
      .catch((error) => {
        glixMessages.problem('load', `The game cannot start: the font did not load (${error}).`);
        return null;
      });

  // The picture lives in the game's memory. Changed parts go to a canvas of its size at the
  // next frame, and from there onto the canvas shown, enlarged by whole numbers.
  let picture = null;
  let damage = null;
  let frameRequested = false;
  const pictureCanvas = document.createElement('canvas');
  const pictureContext = pictureCanvas.getContext('2d', {alpha: false});
  let plan = {prescaleX: 1, prescaleY: 1};

  function drawFrame() {
    frameRequested = false;
    const {pointer, width, height} = picture;
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    pictureContext.putImageData(new ImageData(pixels, width, height), 0, 0, damage.x, damage.y,
                                damage.width, damage.height);
    enlarge(damage);
    damage = null;
    page.framesDrawn++;
    if (!page.titleShownMs) page.titleShownMs = performance.now();
  }

  function enlarge(area) {
    context.imageSmoothingEnabled = false;
    context.drawImage(pictureCanvas, area.x, area.y, area.width, area.height,
                      area.x * plan.prescaleX, area.y * plan.prescaleY,
                      area.width * plan.prescaleX, area.height * plan.prescaleY);
  }

  // The window's placing: the largest whole scale when it fills nearly all the room, else the
  // largest size, enlarged by whole numbers and blended down from there; in device pixels.
  function fitCanvas() {
    if (!picture) return;
    const box = document.getElementById('screen');
    const ratio = window.devicePixelRatio || 1;
    // A phone held upright gives more height than the picture's own shape can use: there it
    // takes the 4:3 shape of the screens the game was made for, with taller cells.
    const upright = document.body.classList.contains('touch') &&
                    box.clientHeight * 4 >= box.clientWidth * 3;
    Module._glix_plan_scaling(Math.floor(box.clientWidth * ratio),
                              Math.floor(box.clientHeight * ratio), picture.width,
                              picture.height, upright ? 1 : 0, planMemory);
    const [, , width, height, blend, prescaleX, prescaleY] =
        Module.HEAP32.subarray(planMemory >> 2, (planMemory >> 2) + 7);
    plan = {prescaleX: blend ? prescaleX : 1, prescaleY: blend ? prescaleY : 1};
    canvas.width = picture.width * plan.prescaleX;
    canvas.height = picture.height * plan.prescaleY;
    canvas.classList.toggle('smooth', blend === 1);
    canvas.style.width = `${width / ratio}px`;
    canvas.style.height = `${height / ratio}px`;
    enlarge({x: 0, y: 0, width: picture.width, height: picture.height});
  }

  // The game's waits: a timer, a bare turn of the event loop, or until woken.
  let wake = null;
  const turn = new MessageChannel();
  let turnDone = null;
  turn.port1.onmessage = () => turnDone();

  const page = {
    font,
    fontBytes: null,
    framesDrawn: 0,
    titleShownMs: 0,
    toneLog: [],  // the tones the game asked for, for tests; the latest few thousand
    logTone(tone) { keepLatest(page.toneLog, tone); },
    paused: false,
    showPicture(pointer, width, height) {
      picture = {pointer, width, height};
      pictureCanvas.width = width;
      pictureCanvas.height = height;
      fitCanvas();
    },
    pictureChanged(x, y, width, height) {
      if (damage) {
        const right = Math.max(damage.x + damage.width, x + width);
        const bottom = Math.max(damage.y + damage.height, y + height);
        damage.x = Math.min(damage.x, x);
        damage.y = Math.min(damage.y, y);
        damage.width = right - damage.x;
        damage.height = bottom - damage.y;
      } else {
        damage = {x, y, width, height};
      }
      if (!frameRequested) {
        frameRequested = true;
        requestAnimationFrame(drawFrame);
      }
    },
    // The game's text screen has changed (to `revision`): readers of its cells hear it as a
    // 'glix-screen' event, once the game has handed control back.
    screenChanged(revision) {
      page.screenRevision = revision;
      queueMicrotask(() => dispatchEvent(new CustomEvent('glix-screen', {detail: revision})));
    },
    screenRevision: 0,
    // The text screen as the game last had it drawn: its revision, and each of its 25 rows as
    // text and as attribute bytes (bits 0-3 the foreground, 4-6 the background, 7 blink).
    screenCells() {
      const columns = Module._glix_screen_columns();
      const characters = Module.HEAPU32.subarray(Module._glix_screen_characters() >> 2);
      const attributes = Module.HEAPU8.subarray(Module._glix_screen_attributes());
      const rows = [];
      for (let row = 0; row < (columns ? 25 : 0); ++row) {
        const at = row * columns;
        rows.push({text: String.fromCodePoint(...characters.subarray(at, at + columns)),
                   attributes: Array.from(attributes.subarray(at, at + columns))});
      }
      return {revision: Module._glix_screen_revision(), columns, rows};
    },
    wait(ms) {
      if (ms === 0) return new Promise((resolve) => { turnDone = resolve; turn.port2.postMessage(0); });
      return new Promise((resolve) => {
        // A timer's delay counts only whole milliseconds, cut down: rounded up instead, so that
        // the game wakes at its time, not just before it to turn the event loop until then.
        const timer = ms > 0 ? setTimeout(() => { wake = null; resolve(); }, Math.ceil(ms)) : null;
        wake = () => { clearTimeout(timer); wake = null; resolve(); };
      });
    },
    wakeGame() { if (wake) wake(); },
    refreshStatus() { showStatus(); },
    setPaused(paused, title) {
      page.paused = paused;
      document.title = title;
      showStatus();
    },
    toggleFullScreen() {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.getElementById('screen').requestFullscreen().catch(() => {});
    },
    readPad(heap, index) {
      const pads = navigator.getGamepads ? navigator.getGamepads() : [];
      const pad = Array.from(pads).find((p) => p && p.connected);
      if (!pad) return 0;
      const held = (button) => (pad.buttons[button] && pad.buttons[button].pressed ? 1 : 0);
      // The standard mapping's left stick and D-pad (buttons 14, 15, 12, 13).
      heap.set([pad.axes[0] || 0, pad.axes[1] || 0, held(14), held(15), held(12), held(13)],
               index);
      return 1;
    },
    waitCountUsAsked() { return query.get('wait-count-us') || ''; },
    programEnded(message) {
      page.ended = true;
      // A game that could not start has said why already, and cannot be played again.
      if (glixMessages.has('load')) {
        status.textContent = '';
        return;
      }
      status.textContent = message ? `The game stopped: ${message}` : 'Thanks for playing.';
      glixAccess.offerToPlayAgain();
    },
  };

  function showStatus() {
    if (page.ended) return;
    const parts = [];
    // A touch screen is tapped and swiped: its words say so.
    const touch = document.body.classList.contains('touch');
    if (page.paused) {
      parts.push(touch ? 'Paused (a tap on the picture goes on)' :
                         'Paused (Esc, Pause or a click on the picture goes on)');
    }
    if (!page.sound.started) parts.push(touch ? 'Tap to start the sound' : 'Press a key to start the sound');
    status.textContent = parts.length ? parts.join('. ') :
                         touch ? 'Swipe or the pad steers' : 'Arrow keys steer; Esc pauses';
  }

  page.sound = makeSound(showStatus);

  addEventListener('keydown', (event) => {
    page.sound.start();
    // Typed into a text field of the page (the board's name), a key is the field's alone.
    if (event.target instanceof HTMLInputElement && event.target.type === 'text') return;
    if (!Module.calledRun || glixAccess.keyIsThePages(event)) return;
    const flags = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                  (event.repeat ? 8 : 0);
    // Into buffers of the game's own: a call made while the game waits must not touch the
    // stack it waits on.
    Module.stringToUTF8(event.code, keyText.code, 64);
    Module.stringToUTF8(event.key, keyText.key, 64);
    if (Module._glix_key_down(keyText.code, keyText.key, flags)) event.preventDefault();
    page.wakeGame();
  }, true);
  addEventListener('pointerdown', () => page.sound.start());
  document.addEventListener('visibilitychange', () => {
    if (!Module.calledRun) return;
    Module._glix_tab_hidden(document.hidden ? 1 : 0);
    page.wakeGame();
  });
  // The page's focus lost pauses the game, as in a window; a click or tap on the picture
  // goes on.
  for (const [type, gained] of [['blur', 0], ['focus', 1]]) {
    addEventListener(type, (event) => {
      if (!Module.calledRun || event.target !== window) return;
      Module._glix_focus(gained);
      page.wakeGame();
    });
  }
  canvas.addEventListener('pointerdown', () => {
    if (!Module.calledRun) return;
    Module._glix_picture_touched();
    page.wakeGame();
  });
  addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  document.getElementById('fullscreen').addEventListener('click', (event) => {
    page.toggleFullScreen();
    event.target.blur();
  });
  const volume = document.getElementById('volume');
  const mute = document.getElementById('mute');
  const setLevel = () => page.sound.setLevel(mute.checked ? 0 : volume.value / 100);
  volume.addEventListener('input', setLevel);
  mute.addEventListener('change', setLevel);
  // A control clicked keeps no focus, so that keys go on to the game; one reached by the
  // keyboard keeps it.
  for (const control of [volume, mute]) {
    control.addEventListener('change', () => glixAccess.controlUsed(control));
  }

  // Once the game's module runs, its functions may be called.
  let moduleRuns = null;
  page.ready = new Promise((resolve) => { moduleRuns = resolve; });

  const keyText = {code: 0, key: 0};
  let planMemory = 0;
  window.Module = {
    canvas,
    onRuntimeInitialized() {
      keyText.code = Module._malloc(64);
      keyText.key = Module._malloc(64);
      planMemory = Module._malloc(7 * 4);
      showStatus();
      moduleRuns();
    },
    onAbort(what) { status.textContent = `The game stopped: ${what}`; },
  };
  setLevel();
  return page;
})();

// Keeps a test log from growing without end over a long game.
function keepLatest(log, entry) {
  log.push(entry);
  if (log.length > 8000) log.splice(0, 4000);
}
