// Keys of the player's own, in the key file's form ("w up": W gives the up arrow), kept in
// the browser's local storage and handed to the game, whose host reads them as the native
// program reads its key file; what is wrong with a line is the game's own message.
'use strict';

const glixOwnKeys = (() => {
  const kStored = 'glix.keys';
  const panel = document.getElementById('own-keys');
  const button = document.getElementById('own-keys-button');
  const text = document.getElementById('own-keys-text');
  const problem = document.getElementById('own-keys-problem');

  let storage = null;
  try {
    storage = window.localStorage;
    text.value = storage.getItem(kStored) || '';
  } catch (error) {
    // Storage turned off: the keys last for this visit only.
  }

  // Hands the lines to the game; false, with the game's words shown, when one is wrong.
  function bind(lines) {
    if (!window.Module || !Module.calledRun) return true;
    const size = new TextEncoder().encode(lines).length + 1;
    const memory = Module._malloc(size);
    Module.stringToUTF8(lines, memory, size);
    const at = Module._glix_bind_keys(memory);
    Module._free(memory);
    const heap = Module.HEAPU8;
    const error = new TextDecoder().decode(heap.subarray(at, heap.indexOf(0, at)));
    problem.textContent = error;
    return error === '';
  }
  // The kept keys count from the game's first screen on.
  addEventListener('glix-screen', () => bind(text.value), {once: true});

  const show = (shown) => {
    panel.hidden = !shown;
    button.setAttribute('aria-expanded', String(shown));
    if (shown) text.focus();
  };
  button.addEventListener('click', () => show(panel.hidden));
  document.getElementById('own-keys-save').addEventListener('click', () => {
    if (!bind(text.value)) return;
    try {
      if (storage) storage.setItem(kStored, text.value);
    } catch (error) {
      // A full or refused storage keeps the keys for this visit only.
    }
    show(false);
    button.blur();
  });
  document.getElementById('own-keys-close').addEventListener('click', () => {
    show(false);
    button.blur();
  });
  return {bind};
})();
