// The game's page in headless Chromium and Firefox, played through its keys, its gamepad and its
// tab.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {kEngines, fontGlyphs, readScreen, textAt, gameSession} = require('./glix_page.js');

// A shorter unit of delay, so that lives go by quickly; the pace of play is the tone queue's.
const kQuick = '?wait-count-us=100';
const kSecond = 1000;

const glyphs = fontGlyphs();

const hasText = (row, column, text) => (screen) => textAt(screen, row, column, text.length) === text;

// Skill 1, then keyboard or joystick, up to the first room with the worm on its way.
async function startRoom(game, controls) {
  await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
  await game.page.keyboard.press('1');
  await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
  await game.page.keyboard.press(controls);
  const ready = await game.screen(hasText(12, 16, 'GET READY !'), 5 * kSecond, 'GET READY');
  const room = await game.screen((s) => /ROOM/.test(s.rows[0]), 10 * kSecond, 'room 1');
  return {ready, room};
}

// The cell of the worm's head (a light red smiling face), 1-based, or null.
function headOf(screen) {
  for (let row = 3; row <= 24; ++row) {
    const column = screen.rows[row - 1].indexOf('\u263A');
    if (column >= 0 && screen.colours[row - 1][column].fg === 12) return {row, column: column + 1};
  }
  return null;
}

const statusOf = (page) => page.$eval('#status', (status) => status.textContent);

// Resolves once the page has drawn two more frames: what the game showed by now is on the canvas.
const afterFrames = (page) => page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Headless Chromium never hides its one tab; the page is told as a browser tells it.
function tabThatHides(hiddenAtFirst) {
  let hidden = hiddenAtFirst;
  Object.defineProperty(document, 'hidden', {get: () => hidden});
  Object.defineProperty(document, 'visibilityState', {get: () => (hidden ? 'hidden' : 'visible')});
  window.setHidden = (value) => {
    hidden = value;
    document.dispatchEvent(new Event('visibilitychange'));
  };
}

for (const engine of kEngines) {
  describe(engine, () => {
    // Headless Firefox finds no audio device on a machine without a sound server: its
    // AudioContext never runs (and the page says "no sound: ..."). The sound's running state is
    // checked in Chromium alone.
    const soundRuns = engine !== 'firefox';

    const {open} = gameSession(engine, glyphs);

    async function finish(game) {
      assert.deepEqual(game.problems, [], 'the page console reports no problem');
      await game.close();
    }

    test('the title shows its texts at their cells in their colours', async () => {
      const game = await open();
      const screen = await game.screen(hasText(22, 8, 'Easy (1)    Difficult (2)'), 5 * kSecond,
                                       'title');
      const lines = [
        [8, 16, 9, 'Welcome to'], [12, 14, 5, 'GLIX OF TOVAL'], [14, 11, 14, 'By Zandervollimark'],
        [17, 8, 11, 'Use arrow key to play or'], [18, 5, 11, 'joystick to control your worm.'],
        [20, 11, 6, 'Choose skill level:'], [22, 8, 6, 'Easy (1)    Difficult (2)'],
      ];
      for (const [row, column, colour, text] of lines) {
        assert.equal(textAt(screen, row, column, text.length), text);
        for (let i = 0; i < text.length; ++i) {
          if (text[i] === ' ') continue;
          assert.deepEqual(screen.colours[row - 1][column - 1 + i], {fg: colour, bg: 0},
                           `${text} at ${row},${column + i}`);
        }
      }
      await finish(game);
    });

    test('the module shares the cells the canvas shows, and a revision that grows with them',
         async () => {
      const game = await open();
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await afterFrames(game.page);
      const shown = await readScreen(game.page, glyphs);
      const cells = await game.page.evaluate(() => glixPage.screenCells());
      assert.equal(cells.columns, 40);
      assert.deepEqual(cells.rows.map((row) => row.text), shown.rows);
      for (const [r, row] of cells.rows.entries()) {
        for (const [c, attribute] of row.attributes.entries()) {
          if (row.text[c] === ' ') continue;
          assert.deepEqual({fg: attribute & 15, bg: attribute >> 4 & 7}, shown.colours[r][c],
                           `the cell at ${r + 1},${c + 1}`);
        }
      }
      // The next screen comes with a higher revision, told by an event.
      // The listener is in place before the key is sent: an evaluation still on its way could
      // otherwise come after the key's screen and wait for ever.
      await game.page.evaluate(() => {
        window.heardRevision = new Promise((resolve) => addEventListener(
            'glix-screen', (event) => resolve(event.detail), {once: true}));
      });
      await game.page.keyboard.press('1');
      assert.ok(await game.page.evaluate(() => window.heardRevision) > cells.revision,
                'a new revision is told');
      await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
      const next = await game.page.evaluate(() => glixPage.screenCells());
      assert.ok(next.revision > cells.revision);
      assert.equal(next.rows[12].text.substr(9, 10), '(J)oystick');
      await finish(game);
    });

    test('1 and K give GET READY, then room 1 with the worm on its way', async () => {
      const game = await open();
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      assert.match(await statusOf(game.page), /Press a key to start the sound/);
      const {ready, room} = await startRoom(game, 'k');
      assert.deepEqual(ready.colours[11][15], {fg: 10, bg: 0});
      assert.doesNotMatch(await statusOf(game.page), /start the sound/, 'the first key started it');
      assert.match(room.rows[0], /SCORE\s+0\s+ROOM\s+1/);
      assert.match(room.rows[1], /MUSHROOMS\s+5\s+LIVES\s+5/);
      assert.notEqual(headOf(await game.screen(headOf, 5 * kSecond, 'the worm')), null);
      await finish(game);
    });

    test('with no key the worm runs into the top wall and loses a life', async () => {
      const game = await open({query: kQuick});
      await startRoom(game, 'k');
      const oops = await game.screen((s) => s.rows.some((r) => r.includes('OOPS !')), 20 * kSecond,
                                     'OOPS');
      assert.equal(headOf(oops).row, 3, 'the head lies on the top wall');
      await game.screen((s) => s.rows.some((r) => /4\s+LIFE LEFT !/.test(r)), 5 * kSecond,
                        'four lives left');
      await game.screen((s) => /LIVES\s+4/.test(s.rows[1]), 10 * kSecond, 'four lives');
      await finish(game);
    });

    test('the end screen comes after the last life, and the space bar starts a new game',
         async () => {
           const game = await open({query: kQuick});
           await startRoom(game, 'k');
           const end = await game.screen((s) => s.rows.some((r) => r.includes('YOUR SCORE')),
                                         90 * kSecond, 'end screen');
           assert.ok(end.rows.some((r) => r.includes('HIGH SCORE')));
           await game.screen((s) => s.rows.some((r) => r.includes('Press the <space bar>')),
                             20 * kSecond, 'replay prompt');
           await game.page.keyboard.press(' ');
           await game.screen(hasText(8, 16, 'Welcome to'), 5 * kSecond, 'a new title');
           await game.screen(hasText(22, 8, 'Easy (1)'), 10 * kSecond, 'a new skill prompt');
           await finish(game);
         });

    // The tab hidden, the Pause key or button, Esc or the page's focus lost: the picture and the
    // game's clock stand still until the tab shows again, the same key or button is pressed
    // again, or the picture is clicked.
    for (const [how, pause, resume] of [
      ['a hidden tab', (page) => page.evaluate(() => setHidden(true)),
       (page) => page.evaluate(() => setHidden(false))],
      ['the Pause key', (page) => page.keyboard.press('Pause'),
       (page) => page.keyboard.press('Pause')],
      ['the Pause button', (page) => page.click('#pause'), (page) => page.click('#pause')],
      ['Esc', (page) => page.keyboard.press('Escape'), (page) => page.keyboard.press('Escape')],
      ['the focus lost (a click on the picture goes on)',
       (page) => page.evaluate(() => {
         window.dispatchEvent(new FocusEvent('blur'));
         window.dispatchEvent(new FocusEvent('focus'));  // back, yet the player has not said so
       }),
       (page) => page.click('#canvas')],
      // As a browser leaves a tab and comes back: the worm is not found already moving.
      ['a tab left and come back to (a click on the picture goes on)',
       (page) => page.evaluate(() => {
         window.dispatchEvent(new FocusEvent('blur'));
         setHidden(true);
         setHidden(false);
         window.dispatchEvent(new FocusEvent('focus'));
       }),
       (page) => page.click('#canvas')],
    ]) {
      test(`${how} pauses the game`, async () => {
        const game = await open({beforeLoad: tabThatHides, beforeLoadArgument: false});
        await startRoom(game, 'k');
        const start = headOf(await game.screen(headOf, 5 * kSecond, 'the worm'));
        await game.page.keyboard.press('ArrowRight');
        const goingRight = await game.screen((s) => headOf(s) && headOf(s).column > start.column + 1,
                                             5 * kSecond, 'the worm going right');
        await pause(game.page);
        await afterFrames(game.page);  // the last change before the pause, drawn
        const paused = await readScreen(game.page, glyphs);
        assert.equal(await game.page.title(), 'GLIX - paused');
        assert.match(await statusOf(game.page), /Paused/);
        await game.page.waitForFunction(() => glixPage.sound.state() === 'suspended');
        await new Promise((resolve) => setTimeout(resolve, 1500));
        assert.deepEqual(await readScreen(game.page, glyphs), paused, 'nothing moves');
        await game.page.keyboard.press('ArrowUp');  // a key while paused is dropped
        await resume(game.page);
        assert.equal(await game.page.title(), 'GLIX');
        if (soundRuns) await game.page.waitForFunction(() => glixPage.sound.state() === 'running');
        // The head as last seen: a picture may lack it while the game waits to queue the tone of
        // the step, between the body drawn over the old head and the head drawn anew.
        const at = headOf(goingRight);
        const moved = await game.screen((s) => headOf(s) && headOf(s).column > at.column + 1,
                                        5 * kSecond, 'the worm going on to the right');
        assert.equal(headOf(moved).row, at.row, 'the key pressed while paused did not steer');
        await finish(game);
      });
    }

    test('the first gamepad steers the worm; pulled out, it pauses the game until it is back',
         async () => {
      const game = await open({beforeLoad: () => {
        window.testPad = {connected: true, axes: [0, 0], buttons: []};
        navigator.getGamepads = () => [null, window.testPad];
      }});
      await startRoom(game, 'j');
      const before = headOf(await game.screen(headOf, 5 * kSecond, 'the worm'));
      await game.page.evaluate(() => { window.testPad.axes = [1, 0]; });
      const turned = await game.screen((s) => headOf(s) && headOf(s).column > before.column + 2,
                                       5 * kSecond, 'the worm going right');
      const row = headOf(turned).row;
      await game.page.evaluate(() => {
        window.testPad.axes = [0, 0];
        // The D-pad's down (button 13) pushes the stick all the way.
        window.testPad.buttons = Array.from({length: 16}, (_, i) => ({pressed: i === 13}));
      });
      const goingDown = await game.screen((s) => headOf(s) && headOf(s).row > row + 2, 5 * kSecond,
                                          'the worm going down');
      // Pulled out mid-push, the pad leaves the worm without control: the game pauses, and
      // nothing moves until the pad is back.
      await game.page.evaluate(() => { window.testPad.connected = false; });
      await game.page.waitForFunction(() => document.title === 'GLIX - paused');
      await afterFrames(game.page);
      const paused = await readScreen(game.page, glyphs);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.deepEqual(await readScreen(game.page, glyphs), paused, 'nothing moves');
      await game.page.evaluate(() => {
        window.testPad.buttons = Array.from({length: 16}, (_, i) => ({pressed: i === 15}));
        window.testPad.connected = true;
      });
      await game.page.waitForFunction(() => document.title === 'GLIX');
      // Back and pushed right, it steers on from where the worm stood.
      const down = headOf(goingDown);
      await game.screen((s) => headOf(s) && headOf(s).column > down.column + 2, 5 * kSecond,
                        'the worm going right once the pad is back');
      await finish(game);
    });

    test('at the idle prompt no frame is drawn', async () => {
      const game = await open();
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await new Promise((resolve) => setTimeout(resolve, 500));
      const frames = await game.page.evaluate(() => glixPage.framesDrawn);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      assert.equal(await game.page.evaluate(() => glixPage.framesDrawn), frames);
      await finish(game);
    });

    test('the canvas takes the largest whole scale that nearly fills the page, else all of it',
         async () => {
           const game = await open();
           await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
           // The page's size for a screen area of `width` x `height` beneath which the bar sits,
           // as tall as it is at that width (a narrow page gives the status a line of its own).
           const barHeight = async (width) => {
             await game.page.setViewport({width, height: 800});
             return game.page.$eval('#bar', (bar) => bar.getBoundingClientRect().height);
           };
           for (const [width, height, shown, blend, prescale] of [
             [700, 480, [640, 400], false, 1],     // a whole scale that nearly fills the room
             [1300, 820, [1280, 800], false, 1],
             [1000, 700, [1000, 625], true, 2],    // whole scale 1 would leave too much black
             [500, 400, [500, 312], true, 1],      // smaller than the picture
           ]) {
             const room = await barHeight(width);
             await game.page.setViewport({width, height: Math.round(height + room)});
             await new Promise((resolve) => setTimeout(resolve, 200));
             const canvas = await game.page.$eval('#canvas', (c) => {
               const box = c.getBoundingClientRect();
               return {shown: [Math.round(box.width), Math.round(box.height)],
                       blend: c.classList.contains('smooth'), prescale: c.width / 640};
             });
             assert.deepEqual(canvas, {shown, blend, prescale}, `a screen area of ${width}x${height}`);
           }
           await finish(game);
         });

    test('F11 and the button toggle full screen', async () => {
      const game = await open();
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      const f11 = () => game.page.keyboard.press('F11');
      // The screen alone goes full screen, without the button; F11 brings it back.
      for (const [on, off] of [[f11, f11], [() => game.page.click('#fullscreen'), f11]]) {
        await on();
        await game.page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 5000});
        await off();
        await game.page.waitForFunction(() => document.fullscreenElement === null, {timeout: 5000});
      }
      await finish(game);
    });

    test('a page opened in a hidden tab starts paused', async () => {
      const game = await open({beforeLoad: tabThatHides, beforeLoadArgument: true});
      await game.page.waitForFunction(() => document.title === 'GLIX - paused', {timeout: 5000});
      await game.page.evaluate(() => setHidden(false));
      await game.page.waitForFunction(() => document.title === 'GLIX', {timeout: 5000});
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await finish(game);
    });

    test('the volume and mute controls set the level of all the sound', async () => {
      const game = await open();
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await game.page.keyboard.press('Shift');  // the first key starts the sound
      const level = (value) => game.page.waitForFunction(
          (value) => Math.abs(glixPage.sound.level() - value) < 1e-6, {timeout: 5000}, value);
      await level(0.5);
      await game.page.$eval('#volume', (volume) => {
        volume.value = 20;
        volume.dispatchEvent(new Event('input'));
      });
      await level(0.2);
      await game.page.click('#mute');
      await level(0);
      await game.page.click('#mute');
      await level(0.2);
      await finish(game);
    });

    test('Q at the end screen ends the game, and the page says so', async () => {
      const game = await open({query: kQuick});
      await startRoom(game, 'k');
      await game.screen((s) => s.rows.some((r) => r.includes('Press the <space bar>')),
                        90 * kSecond, 'replay prompt');
      await game.page.keyboard.press('q');
      await game.page.waitForFunction(
          () => /Thanks for playing/.test(document.getElementById('status').textContent),
          {timeout: 5000});
      await game.page.keyboard.press('1');  // keys after the end go nowhere, and break nothing
      await finish(game);
    });
  });
}
