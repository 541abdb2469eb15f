// The page for every player: a screen reader hears the game's text, read from the text
// screen's cells (the prompts, the status rows when they change, the end screen), and the
// bar is used by the keyboard as any page's controls are: Tab reaches them, and while one has
// the focus its keys are its own; the game has them again once the picture has the focus.
// After the game the page offers to play again.
'use strict';

const glixAccess = (() => {
  const spoken = document.getElementById('spoken');
  const canvas = document.getElementById('canvas');

  // A row's words: the characters of plain text, the glyphs (walls, the worm, blocks) as
  // blanks, so that a reader hears "SCORE 10" and not the picture.
  function wordsOf(row) {
    return row.replace(/[^\x21-\x7e]+/g, ' ').trim();
  }
  const saysSomething = (line) => /[A-Za-z0-9].*[A-Za-z0-9]/.test(line);

  // The screen is read at most this often: in play it changes every step of the worm.
  const kReadEveryMs = 500;
  let heard = {status: '', lines: new Set()};
  let readDue = null;
  function read() {
    readDue = null;
    const rows = glixPage.screenCells().rows.map((row) => wordsOf(row.text));
    if (!rows.length) return;
    const status = rows.slice(0, 2).filter(saysSomething).join('. ');
    const lines = rows.slice(2).filter(saysSomething);
    // A line heard on this screen is not said again while it stays; a new screen (its lines
    // all gone) is heard afresh.
    const fresh = lines.filter((line) => !heard.lines.has(line));
    const said = [];
    if (status !== heard.status && status) said.push(status);
    said.push(...fresh);
    heard = {status, lines: new Set(lines)};
    if (said.length) spoken.textContent = said.join('. ');
  }
  addEventListener('glix-screen', () => {
    if (readDue === null) readDue = setTimeout(read, kReadEveryMs);
  });

  // The keys of a control that has the focus are the control's (Enter and Space press a
  // button, the arrows move the volume, letters type keys of one's own); Tab, which the game
  // never asks for, moves the focus as on any page.
  const kControls = 'button, input, select, textarea, a[href], [contenteditable="true"]';
  function keyIsThePages(event) {
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return true;
    const target = event.target;
    return target instanceof Element && target !== canvas && target.matches(kControls);
  }

  // A click that chose a control gives the keys back to the game; a keyboard keeps its place.
  let pointerChose = false;
  addEventListener('pointerdown', () => { pointerChose = true; }, true);
  addEventListener('keydown', () => { pointerChose = false; }, true);
  function controlUsed(control) {
    if (pointerChose) control.blur();
  }

  // After the game: a button to play again, the page loaded afresh without a replay.
  const playAgain = document.getElementById('play-again');
  playAgain.addEventListener('click', () => {
    const page = new URL(location.href);
    page.hash = '';
    page.searchParams.delete('replay');
    if (page.href === location.href) location.reload();
    else location.href = page.href;
  });
  function offerToPlayAgain() {
    playAgain.hidden = false;
    playAgain.focus();
  }

  return {keyIsThePages, controlUsed, offerToPlayAgain};
})();
