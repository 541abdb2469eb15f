// The volume and mute a player chose, kept between visits. Runs before page.js, which takes
// the level from the two controls as it starts.
'use strict';

(() => {
  const kStored = 'glix.sound';
  const volume = document.getElementById('volume');
  const mute = document.getElementById('mute');
  let storage = null;
  try {
    storage = window.localStorage;
    const kept = JSON.parse(storage.getItem(kStored) || 'null');
    if (kept && Number.isFinite(kept.volume)) {
      volume.value = String(Math.min(100, Math.max(0, kept.volume)));
    }
    if (kept && typeof kept.mute === 'boolean') mute.checked = kept.mute;
  } catch (error) {
    // Storage turned off, or what it held is not ours: the controls keep their defaults.
  }
  const keep = () => {
    try {
      if (storage) storage.setItem(kStored, JSON.stringify({volume: Number(volume.value),
                                                            mute: mute.checked}));
    } catch (error) {
      // A full or refused storage forgets the choice; the sound itself is unaffected.
    }
  };
  volume.addEventListener('input', keep);
  mute.addEventListener('change', keep);
})();
