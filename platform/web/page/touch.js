// Touch controls: a pad of four arrows, the keys the game asks for at that moment, and
// swipes across the picture that steer. Each press goes to the game as the keyboard's key
// would, through the page's own key handling, so that pausing, the sound's start and the
// keys' meaning stay in one place.
'use strict';

const glixTouch = (() => {
  const kDeadZonePx = 16;  // a swipe shorter than this (CSS pixels) is a tap, not a turn
  const body = document.body;

  function press(code, key) {
    body.dispatchEvent(new KeyboardEvent('keydown', {code, key, bubbles: true, cancelable: true}));
    body.dispatchEvent(new KeyboardEvent('keyup', {code, key, bubbles: true, cancelable: true}));
  }

  // Browsers let the sound start only at the end of a touch (touchend, pointerup), not at
  // its start, so the sound is asked for again then.
  function startSound() {
    if (glixPage.sound && typeof glixPage.sound.start === 'function') glixPage.sound.start();
  }
  addEventListener('pointerup', startSound, true);
  addEventListener('touchend', startSound, true);

  // The controls show on a touch screen, and from the first touch on any screen.
  const touch = {active: false, asks: ''};
  function useTouch() {
    if (touch.active) return;
    touch.active = true;
    body.classList.add('touch');
    glixPage.refreshStatus();  // in the words of touch
    checkPrompt();
  }
  addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch' || event.pointerType === 'pen') useTouch();
  }, true);

  // A button presses its key at once when touched, and when clicked by a keyboard or a
  // screen reader; it never keeps the focus, so that keys go on reaching the game.
  for (const button of document.querySelectorAll('#pad button, #keys button')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      event.stopPropagation();
      press(button.dataset.code, button.dataset.key);
    });
    button.addEventListener('click', (event) => {
      event.stopPropagation();
      if (event.detail === 0) press(button.dataset.code, button.dataset.key);
      button.blur();
    });
  }
  // The Pause button is the Pause key. Its press is its own, not a tap on the page that
  // might resume the game as well.
  const pause = document.getElementById('pause');
  pause.addEventListener('pointerdown', (event) => event.stopPropagation());
  pause.addEventListener('click', (event) => {
    event.stopPropagation();
    press('Pause', 'Pause');
    pause.blur();
  });

  // Swipes on the picture: each move past the dead zone turns the worm its way.
  const screen = document.getElementById('screen');
  let swipe = null;
  screen.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse') return;
    swipe = {id: event.pointerId, x: event.clientX, y: event.clientY, last: ''};
  });
  screen.addEventListener('pointermove', (event) => {
    if (!swipe || event.pointerId !== swipe.id) return;
    const dx = event.clientX - swipe.x;
    const dy = event.clientY - swipe.y;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < kDeadZonePx) return;
    const way = Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft') :
                                              (dy > 0 ? 'ArrowDown' : 'ArrowUp');
    if (way !== swipe.last) press(way, way);
    swipe = {...swipe, x: event.clientX, y: event.clientY, last: way};
  });
  for (const end of ['pointerup', 'pointercancel']) {
    screen.addEventListener(end, () => { swipe = null; });
  }
  // The picture's room changes with the layout, not only with the window: it is fitted
  // anew whenever its box changes size.
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(() => dispatchEvent(new Event('resize'))).observe(screen);
  }

  // No zoom, selection or menu from a long or double touch on the game.
  for (const area of [screen, document.getElementById('pad'), document.getElementById('keys')]) {
    area.addEventListener('contextmenu', (event) => event.preventDefault());
    area.addEventListener('dblclick', (event) => event.preventDefault());
  }

  // Which keys the game asks for: the module finds its own prompts in the screen's cells.
  // Nothing is asked while no touch is in use.
  const kAsks = ['', 'skill', 'controls', 'replay'];
  addEventListener('glix-screen', checkPrompt);
  function checkPrompt() {
    if (!touch.active || !Module.calledRun) return;
    const asks = kAsks[Module._glix_keys_asked()] || '';
    if (asks !== touch.asks) {
      touch.asks = asks;
      document.getElementById('keys').dataset.asks = asks;
    }
  }
  if (matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0) useTouch();
  return touch;
})();

