// Brings in the game: glix.wasm with its progress on the status line, then glix.js to run
// it; says plainly when it cannot (no WebAssembly, a file that does not come) and keeps
// watch that the sound, once asked for, does play.
'use strict';

(() => {
  const status = document.getElementById('status');
  const cannotStart = (why) => {
    glixMessages.problem('load', `The game cannot start: ${why}.`);
    status.textContent = '';
  };
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    cannotStart('this browser runs no WebAssembly (it may be turned off in its settings)');
    return;
  }

  const kB = (bytes) => Math.round(bytes / 1024);
  async function fetchWithProgress(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`.trim());
    // A compressed answer's length is what comes over the wire, fewer bytes than it holds.
    const compressed = response.headers.get('Content-Encoding');
    const total = compressed ? 0 : Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      status.textContent = total ? `Loading the game: ${kB(received)} of ${kB(total)} kB` :
                                   `Loading the game: ${kB(received)} kB`;
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  const wasm = fetchWithProgress('glix.wasm');
  wasm.catch((error) => cannotStart(`glix.wasm did not load (${error.message || error})`));
  // glix.js loads meanwhile and hands its imports here, to be joined with the bytes.
  Module.instantiateWasm = (imports, receive) => {
    wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then(({instance, module}) => receive(instance, module))
        .catch((error) => cannotStart(`glix.wasm cannot run (${error.message || error})`));
    return {};
  };
  const script = document.createElement('script');
  script.src = 'glix.js';
  script.onerror = () => cannotStart('glix.js did not load');
  document.body.append(script);

  // The sound, once started, must play: a context the browser keeps suspended while the game
  // is not paused (nor the sound asleep for want of a tone) is said, not left silent.
  const kSoundCheckMs = 1000;
  let suspendedChecks = 0;
  setInterval(() => {
    const sound = glixPage.sound;
    // A game that cannot start has no sound to miss.
    if (glixMessages.has('load') || !sound || typeof sound.state !== 'function') return;
    if (typeof AudioContext === 'undefined') {
      glixMessages.problem('sound', 'no sound: this browser has no Web Audio.');
      return;
    }
    const state = sound.state();
    if (state === 'running') {
      suspendedChecks = 0;
      glixMessages.solved('sound');
    } else if (state !== 'not started' && !glixPage.paused && !document.hidden &&
               !(typeof sound.asleep === 'function' && sound.asleep()) && ++suspendedChecks >= 2) {
      // Neither paused nor put to sleep while nothing sounds, yet not running.
      glixMessages.problem('sound',
                           'no sound: the browser keeps it off. Tap the page or press a key to allow it.');
    }
  }, kSoundCheckMs);
})();
