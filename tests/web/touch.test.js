// The page on phones and tablets, in Chromium and Firefox: a game played by touch alone, and
// the layouts upright and sideways.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {describe, test} = require('node:test');
const {kEngines, kSite, fontGlyphs, textAt, gameSession} = require('./glix_page.js');

const kSecond = 1000;
const glyphs = fontGlyphs();
const hasText = (row, column, text) => (screen) => textAt(screen, row, column, text.length) === text;
const kShots = path.resolve(__dirname, '../../build/web-test-shots');

// A phone's or a tablet's screen, in CSS pixels, with touch and nothing else.
//
// Headless Firefox ESR cannot be touched over BiDi: its input.performActions with a touch
// pointer fails inside Firefox (NS_ERROR_ILLEGAL_VALUE from synthesizeTouchAtPoint), and its
// setViewport emulates no touch screen. So the games played by touch run in Chromium alone;
// Firefox checks the layouts, told of a touch by a pointer event the page itself receives.
const touchScreen = (width, height) =>
  ({width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true});

// The cell of the worm's head (a light red smiling face), 1-based, or null.
function headOf(screen) {
  for (let row = 3; row <= 24; ++row) {
    const column = screen.rows[row - 1].indexOf('\u263A');
    if (column >= 0 && screen.colours[row - 1][column].fg === 12) return {row, column: column + 1};
  }
  return null;
}

// The page's PSF1 font written as a PSF2 font with the same glyphs and Unicode table: one the
// game reads as well, but no JavaScript reader of PSF1 would.
function asPsf2(gzipped) {
  const psf1 = zlib.gunzipSync(gzipped);
  const height = psf1[3];
  const count = psf1[2] & 1 ? 512 : 256;
  const header = Buffer.alloc(32);
  [0x864ab572, 0, 32, 1, count, height, height, 8].forEach((v, i) => header.writeUInt32LE(v, 4 * i));
  const table = [];
  for (let offset = 4 + count * height; offset + 1 < psf1.length; offset += 2) {
    const code = psf1.readUInt16LE(offset);
    if (code === 0xFFFF) table.push(Buffer.from([0xFF]));
    else if (code === 0xFFFE) table.push(Buffer.from([0xFE]));
    else table.push(Buffer.from(String.fromCodePoint(code), 'utf8'));
  }
  return zlib.gzipSync(Buffer.concat([header, psf1.subarray(4, 4 + count * height), ...table]));
}

for (const engine of kEngines) {
  describe(engine, () => {
    const session = gameSession(engine, glyphs);
    const {open} = session;

    // The buttons shown, by their names.
    const shownButtons = (page) => page.evaluate(() =>
      [...document.querySelectorAll('#pad button, #keys button')]
          .filter((button) => button.getClientRects().length > 0)
          .map((button) => button.getAttribute('aria-label')));
    async function tap(page, name) {
      const button = await page.$(`#pad button[aria-label="${name}"], #keys button[aria-label="${name}"]`);
      const box = await button.boundingBox();
      assert.ok(box, `${name} is shown`);
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    }
    async function swipe(page, dx, dy) {
      const box = await (await page.$('#canvas')).boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      await page.touchscreen.touchStart(x, y);
      for (let step = 1; step <= 5; ++step) {
        await page.touchscreen.touchMove(x + dx * step / 5, y + dy * step / 5);
      }
      await page.touchscreen.touchEnd();
    }
    const waitForButtons = (page, names) => page.waitForFunction((names) => {
      const shown = [...document.querySelectorAll('#keys button')]
          .filter((button) => button.getClientRects().length > 0)
          .map((button) => button.getAttribute('aria-label'));
      return JSON.stringify(shown) === JSON.stringify(names);
    }, {timeout: 5 * kSecond}, names);

    const touchable = engine === 'chromium';
    // The first touch, on the picture, shows the controls and starts the sound.
    async function firstTouch(page) {
      if (!touchable) {
        await page.$eval('#screen', (screen) => screen.dispatchEvent(
            new PointerEvent('pointerdown', {pointerType: 'touch', bubbles: true})));
        return;
      }
      const canvas = await (await page.$('#canvas')).boundingBox();
      await page.touchscreen.tap(canvas.x + 10, canvas.y + 10);
      await page.waitForFunction(() => glixPage.sound.state() !== 'not started',
                                 {timeout: 5 * kSecond});
    }
    // The title to room 1 by the prompts' buttons, each prompt offering its own.
    async function startByTouch(game, beforeRoom = async () => {}) {
      const {page} = game;
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await firstTouch(page);
      await waitForButtons(page, ['1', '2']);
      assert.deepEqual((await shownButtons(page)).slice(0, 4), ['Up', 'Left', 'Right', 'Down']);
      await tap(page, '1');
      await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
      await waitForButtons(page, ['K', 'J']);
      await tap(page, 'K');
      await game.screen(hasText(12, 16, 'GET READY !'), 5 * kSecond, 'GET READY');
      await beforeRoom();
      await game.screen((s) => /ROOM/.test(s.rows[0]), 10 * kSecond, 'room 1');
      await waitForButtons(page, []);
    }

    test('by touch: the title to room 1, a turn by the pad and a turn by a swipe',
         {skip: !touchable && 'Firefox headless cannot be touched over BiDi'}, async () => {
      const game = await open({viewport: touchScreen(390, 844)});
      const {page} = game;
      // Right, tapped while GET READY shows, is the first key the first step reads.
      await startByTouch(game, () => tap(page, 'Right'));
      const right = await game.screen((s) => headOf(s) && headOf(s).column > 22, 5 * kSecond,
                                      'the worm going right');
      const {row} = headOf(right);
      await swipe(page, 0, 80);
      const down = await game.screen((s) => headOf(s) && headOf(s).row > row + 1, 5 * kSecond,
                                     'the worm going down after a swipe');
      assert.match(down.rows[1], /LIVES\s+5/, 'the same life');
      assert.deepEqual(game.problems, []);
      await game.close();
    });

    test('by touch: the end screen offers Space and Q, and Space plays again',
         {skip: !touchable && 'Firefox headless cannot be touched over BiDi'}, async () => {
      const game = await open({query: '?wait-count-us=100', viewport: touchScreen(390, 844)});
      const {page} = game;
      await startByTouch(game);
      await game.screen((s) => s.rows.some((r) => r.includes('Press the <space bar>')),
                        120 * kSecond, 'replay prompt');
      await waitForButtons(page, ['Space', 'Q']);
      await tap(page, 'Space');
      await game.screen(hasText(8, 16, 'Welcome to'), 5 * kSecond, 'a new title');
      await waitForButtons(page, []);
      assert.deepEqual(game.problems, []);
      await game.close();
    });

    test('the keys on offer follow the game\'s prompts whatever the font\'s format', async () => {
      session.server.rules.replaced.set('/default8x16.psf.gz', asPsf2);
      try {
        const game = await open({viewport: touchScreen(1024, 768)});
        const {page} = game;
        await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
        await firstTouch(page);
        await waitForButtons(page, ['1', '2']);
        await page.keyboard.press('1');
        await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
        await waitForButtons(page, ['K', 'J']);
        await page.keyboard.press('k');
        await game.screen(hasText(12, 16, 'GET READY !'), 5 * kSecond, 'GET READY');
        await waitForButtons(page, []);
        assert.deepEqual(game.problems, []);
        await game.close();
      } finally {
        session.server.rules.replaced.delete('/default8x16.psf.gz');
      }
    });

    // Upright and sideways, phone and tablet: the picture, the controls and the bar all inside
    // the screen, none over another, every control of the bar big enough for a thumb, the
    // picture upright as tall as the 4:3 shape with the pad right below it, and no key name
    // or key press a touch screen does not have.
    for (const [name, width, height] of [
      ['phone upright', 390, 844], ['phone sideways', 844, 390],
      ['tablet upright', 768, 1024], ['tablet sideways', 1024, 768],
    ]) {
      test(`the ${name} layout`, async () => {
        const game = await open({viewport: touchScreen(width, height)});
        const {page} = game;
        await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
        await firstTouch(page);
        await waitForButtons(page, ['1', '2']);
        await new Promise((resolve) => setTimeout(resolve, 300));  // the canvas refitted
        fs.mkdirSync(kShots, {recursive: true});
        await page.screenshot({path: path.join(kShots, `${engine}-${name.replace(' ', '-')}.png`)});
        const layout = await page.evaluate(() => {
          const box = (element) => {
            const r = element.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
          };
          const shown = (element) => element.getClientRects().length > 0;
          return {
            viewport: {width: innerWidth, height: innerHeight},
            canvas: box(document.getElementById('canvas')),
            pad: box(document.getElementById('pad')),
            keys: box(document.getElementById('keys')),
            bar: box(document.getElementById('bar')),
            buttons: [...document.querySelectorAll('#pad button, #keys button, #bar button')]
                .filter(shown).map((b) => ({name: b.getAttribute('aria-label') || b.textContent,
                                            ...box(b)})),
            settingsRows: [...document.getElementById('settings').children].filter(shown)
                .map((element) => box(element)),
            barText: document.getElementById('bar').innerText,
            // Shown only while a replay plays, or when one is refused.
            bannerShown: shown(document.getElementById('replay-banner')),
          };
        });
        const {viewport} = layout;
        const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= viewport.width + 0.5 &&
                              b.bottom <= viewport.height + 0.5;
        const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 ||
                                a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
        const parts = {canvas: layout.canvas, pad: layout.pad, keys: layout.keys, bar: layout.bar};
        for (const [part, b] of Object.entries(parts)) assert.ok(inside(b), `${part} inside: ${JSON.stringify(b)}`);
        const names = Object.keys(parts);
        for (let i = 0; i < names.length; ++i) {
          for (let j = i + 1; j < names.length; ++j) {
            assert.ok(apart(parts[names[i]], parts[names[j]]),
                      `${names[i]} and ${names[j]} apart: ${JSON.stringify(parts)}`);
          }
        }
        const bigEnough = (b) => b.right - b.left >= 44 && b.bottom - b.top >= 44;
        for (const button of layout.buttons) {
          assert.ok(inside(button), `${button.name} inside`);
          assert.ok(bigEnough(button), `${button.name} is big enough for a thumb: ${JSON.stringify(button)}`);
        }
        // Each setting (the volume, Mute, the bar's buttons) is big enough for a thumb too, in
        // as many lines as the width needs.
        for (const setting of layout.settingsRows) {
          assert.ok(bigEnough(setting), `a setting big enough for a thumb: ${JSON.stringify(setting)}`);
          assert.ok(inside(setting), `a setting inside: ${JSON.stringify(setting)}`);
        }
        assert.doesNotMatch(layout.barText, /F11/);
        // A touch screen's words: tap and swipe, no key it does not have.
        assert.doesNotMatch(layout.barText, /Arrow keys|Press a key|Esc/);
        assert.equal(layout.bannerShown, false, 'no replay banner while the player plays');
        // The picture as wide as the screen upright; beside the controls, as tall as fits.
        const canvasWidth = layout.canvas.right - layout.canvas.left;
        if (height > width) {
          assert.ok(canvasWidth >= width - 2, `the picture across (${canvasWidth})`);
          // Upright, the picture takes the height too (the 4:3 shape, not 8:5), with the pad
          // right below it rather than below a band of black.
          const canvasHeight = layout.canvas.bottom - layout.canvas.top;
          assert.ok(canvasHeight >= canvasWidth * 0.74, `the picture's height (${canvasHeight})`);
          assert.ok(layout.pad.top - layout.canvas.bottom < 60,
                    `the pad below the picture: ${JSON.stringify(layout)}`);
        }
        else assert.ok(layout.pad.right <= layout.canvas.left + 0.5 &&
                       layout.canvas.right <= layout.keys.left + 0.5, 'the controls beside it');
        await game.close();
      });
    }
  });
}
