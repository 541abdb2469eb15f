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

  // Which keys the game asks for, read off the picture: the prompt's text where the game
  // puts it, in its colour and the game's font. Nothing is read while no touch is in use.
  const kPrompts = [
    {asks: 'skill', row: 22, column: 8, text: 'Easy (1)', rgb: [0xAA, 0x55, 0x00]},
    {asks: 'controls', row: 13, column: 10, text: '(J)oystick', rgb: [0x00, 0xAA, 0xAA]},
    {asks: 'replay', row: 22, column: 1, text: 'Press the', rgb: [0xAA, 0xAA, 0xAA]},
  ];
  let picture = null;
  let glyphs = null;
  const showPicture = glixPage.showPicture;
  glixPage.showPicture = (pointer, width, height) => {
    picture = {pointer, width, height};
    showPicture(pointer, width, height);
    checkSoon();
  };
  const pictureChanged = glixPage.pictureChanged;
  glixPage.pictureChanged = (x, y, width, height) => {
    pictureChanged(x, y, width, height);
    checkSoon();
  };
  let checkTimer = null;
  function checkSoon() {
    if (touch.active && checkTimer === null) checkTimer = setTimeout(checkPrompt, 100);
  }
  function checkPrompt() {
    checkTimer = null;
    if (!touch.active || !picture) return;
    if (!glyphs) glyphs = fontGlyphs(glixPage.fontBytes);
    // A font the page cannot read leaves every prompt's keys on offer.
    const prompt = glyphs ? kPrompts.find((p) => shows(p)) : {asks: 'all'};
    const asks = prompt ? prompt.asks : '';
    if (asks !== touch.asks) {
      touch.asks = asks;
      document.getElementById('keys').dataset.asks = asks;
    }
  }
  function shows({row, column, text, rgb}) {
    const {pointer, width, height} = picture;
    const cellWidth = width / 40;
    const cellHeight = height / 25;
    if (!Number.isInteger(cellWidth) || !Number.isInteger(cellHeight)) return false;
    const heap = Module.HEAPU8;
    for (let i = 0; i < text.length; ++i) {
      if (text[i] === ' ') continue;
      const glyph = glyphs.get(text.codePointAt(i));
      if (!glyph) return false;
      const x0 = (column - 1 + i) * cellWidth;
      const y0 = (row - 1) * cellHeight;
      for (let gy = 0; gy < glyph.length; ++gy) {
        const y = y0 + Math.floor(gy * cellHeight / glyph.length);
        for (let gx = 0; gx < 8; ++gx) {
          const at = pointer + (y * width + x0 + Math.floor(gx * cellWidth / 8)) * 4;
          const lit = heap[at] === rgb[0] && heap[at + 1] === rgb[1] && heap[at + 2] === rgb[2];
          if (lit !== ((glyph[gy] >> (7 - gx) & 1) === 1)) return false;
        }
      }
    }
    return true;
  }
  if (matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0) useTouch();
  return touch;
})();

// The glyph rows of a PSF1 console font by the code point each shows, or null for a font of
// another kind.
function fontGlyphs(bytes) {
  if (!bytes || bytes.length < 4 || bytes[0] !== 0x36 || bytes[1] !== 0x04) return null;
  const mode = bytes[2];
  const height = bytes[3];
  const count = mode & 1 ? 512 : 256;
  const glyphs = new Map();
  const rows = (glyph) => bytes.subarray(4 + glyph * height, 4 + (glyph + 1) * height);
  if (!(mode & 2)) {
    for (let code = 32; code < 127; ++code) glyphs.set(code, rows(code));
    return glyphs;
  }
  let offset = 4 + count * height;
  for (let glyph = 0; glyph < count && offset + 1 < bytes.length; ++glyph) {
    let sequence = false;  // after 0xFFFE come sequences of combined characters, not ours
    for (;;) {
      if (offset + 1 >= bytes.length) return glyphs;
      const code = bytes[offset] | bytes[offset + 1] << 8;
      offset += 2;
      if (code === 0xFFFF) break;
      if (code === 0xFFFE) sequence = true;
      else if (!sequence && !glyphs.has(code)) glyphs.set(code, rows(glyph));
    }
  }
  return glyphs;
}
