// The page for every player, in each engine: a screen reader hears the game's text from the
// live region, the bar is used by the keyboard without the game taking its keys, keys of
// one's own count and are kept, "Your games" has its headings and takes kept games back from
// files, and after Q the page offers to play again.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, describe, test} = require('node:test');
const {kEngines, fontGlyphs, textAt, gameSession} = require('./glix_page.js');

const kSecond = 1000;
const kQuick = '?wait-count-us=100';
const glyphs = fontGlyphs();
const hasText = (row, column, text) => (screen) => textAt(screen, row, column, text.length) === text;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'glix-access-'));

for (const engine of kEngines) {
  describe(engine, () => {
    const {open} = gameSession(engine, glyphs);
    const heard = (page, pattern, what) => page.waitForFunction(
        (source) => new RegExp(source).test(document.getElementById('spoken').textContent),
        {timeout: 10 * kSecond}, pattern.source).catch(async () => {
      const said = await page.$eval('#spoken', (spoken) => spoken.textContent);
      throw new Error(`the live region never said ${what}; it says '${said}'`);
    });

    test('a screen reader hears the prompts and the status rows, from the cells', async () => {
      const game = await open({query: kQuick});
      const {page} = game;
      const names = await page.evaluate(() => ({
        canvas: document.getElementById('canvas').getAttribute('aria-label'),
        status: document.getElementById('status').getAttribute('role'),
        live: document.getElementById('spoken').getAttribute('aria-live'),
      }));
      assert.deepEqual(names, {canvas: "The game's screen; what it says is read out",
                               status: 'status', live: 'polite'});
      await heard(page, /Choose skill level:.*Easy \(1\) Difficult \(2\)/, 'the skill prompt');
      await page.click('#canvas');
      await page.keyboard.press('1');
      await heard(page, /\(J\)oystick OR \(K\)eyboard/, 'the control prompt');
      await page.keyboard.press('k');
      await heard(page, /SCORE 0 ROOM 1\. MUSHROOMS 5 LIVES 5/, 'the status rows');
      // Only words: no wall, worm or block glyph is read out.
      const said = await page.$eval('#spoken', (spoken) => spoken.textContent);
      assert.doesNotMatch(said, /[^\x20-\x7e]/);
      assert.deepEqual(game.problems, []);
      await game.close();
    });

    test('the bar by keyboard: Tab reaches it, its keys are its own, the picture gets them back',
         async () => {
      const game = await open();
      const {page} = game;
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await page.focus('#canvas');
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => {
        const active = document.activeElement;
        return {inBar: !!active.closest('#bar'), tag: active.tagName};
      });
      assert.equal(focused.inBar, true, `Tab moves the focus to the bar (${focused.tag})`);
      // A focused button takes Enter; a digit typed there does not reach the game.
      await page.focus('#help-button');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !document.getElementById('help').hidden, {timeout: 5000});
      await page.focus('#help-button');
      await page.keyboard.press('1');
      await new Promise((resolve) => setTimeout(resolve, 500));
      await game.screen(hasText(22, 8, 'Easy (1)'), kSecond, 'the skill prompt still');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.getElementById('help').hidden, {timeout: 5000});
      // The picture focused, the game has its keys again.
      await page.click('#canvas');
      await page.keyboard.press('1');
      await game.screen(hasText(13, 10, '(J)oystick OR (K)eyboard'), 5 * kSecond, 'control prompt');
      assert.deepEqual(game.problems, []);
      await game.close();
    });

    test("keys of one's own count, are kept, and a line that cannot be read says why",
         async () => {
      const game = await open();
      const {page} = game;
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await page.click('#own-keys-button');
      await page.focus('#own-keys-text');
      await page.keyboard.type('w 1\nupward');
      await page.click('#own-keys-save');
      await page.waitForFunction(() => /line 2: 'upward' is not a key/.test(
          document.getElementById('own-keys-problem').textContent), {timeout: 5000});
      await page.$eval('#own-keys-text', (text) => { text.value = 'w 1\ni k\n'; });
      await page.click('#own-keys-save');
      await page.waitForFunction(() => document.getElementById('own-keys').hidden,
                                 {timeout: 5000});
      await page.click('#canvas');
      await page.keyboard.press('w');
      await game.screen(hasText(13, 10, '(J)oystick OR (K)eyboard'), 5 * kSecond,
                        'the control prompt, W having given 1');
      // Kept: after a reload I still gives K.
      await page.reload();
      await game.screen(hasText(22, 8, 'Easy (1)'), 10 * kSecond, 'skill prompt again');
      await page.click('#canvas');
      await page.keyboard.press('w');
      await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt again');
      await page.keyboard.press('i');
      await game.screen(hasText(12, 16, 'GET READY !'), 5 * kSecond, 'GET READY, I having given K');
      assert.deepEqual(game.problems, []);
      await game.close();
    });

    test('Your games has headings, downloads them all and takes them back from files', async () => {
      const game = await open();
      const {page} = game;
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      const good = path.join(work, 'glix-20260314T101500Z.glixrec');
      fs.writeFileSync(good, 'glix-recording 1\nwait-count-us 1000\nend signal 2 +500\n');
      const bad = path.join(work, 'notes.txt');
      fs.writeFileSync(bad, 'not a recording\n');
      await page.click('#your-games');
      await page.waitForSelector('#games-bring-back', {timeout: 5000});
      const picker = await page.$('#games input[type=file]');
      await picker.uploadFile(good, bad);
      await page.waitForFunction(() => /1 game brought back; not recordings of this game: notes.txt/
          .test(document.getElementById('games-said').textContent), {timeout: 10 * kSecond});
      const table = await page.evaluate(() => ({
        headings: [...document.querySelectorAll('#games th')].map((th) => th.textContent),
        rows: document.querySelectorAll('#games tr.game').length,
      }));
      assert.deepEqual(table.headings,
                       ['N', 'Date', 'Skill', 'Controls', 'Score', 'Room', 'Length', '']);
      // The one brought back, named by the time in its name, beside this page's own run.
      const kept = await page.evaluate(async () => (await glixGames.allGames()).map((g) => g.id));
      assert.ok(kept.includes(Date.UTC(2026, 2, 14, 10, 15, 0)), `kept: ${kept}`);
      assert.equal(table.rows, kept.length);
      // Download all gives each kept game as its own file, named as the native program names
      // them, the one brought back among them with its text. Chromium alone: its downloads
      // can be sent to a folder through the DevTools protocol, which Firefox's BiDi lacks.
      if (engine === 'chromium') {
        const folder = fs.mkdtempSync(path.join(work, 'downloads-'));
        const client = await page.createCDPSession();
        await client.send('Browser.setDownloadBehavior', {
          behavior: 'allow', downloadPath: folder, browserContextId: page.browserContext().id});
        await page.click('#games-download-all');
        const until = Date.now() + 10 * kSecond;
        let names = [];
        while (Date.now() < until) {
          names = fs.readdirSync(folder).filter((name) => name.endsWith('.glixrec')).sort();
          // This page's own run may be kept meanwhile: at least those listed before.
          if (names.length >= kept.length) break;
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.ok(names.length >= kept.length, `downloaded: ${names}`);
        assert.ok(names.includes('glix-20260314T101500Z.glixrec'), `downloaded: ${names}`);
        assert.equal(fs.readFileSync(path.join(folder, 'glix-20260314T101500Z.glixrec'), 'utf8'),
                     fs.readFileSync(good, 'utf8'));
      }
      assert.deepEqual(game.problems, []);
      await game.close();
    });

    test('the status line is read whole at every desktop width; the page opens on its own when installed',
         async () => {
      const game = await open();
      const {page} = game;
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await page.$eval('#status', (status) => {
        status.textContent = 'Paused (Esc, Pause or a click on the picture goes on). ' +
                             'Press a key to start the sound';
      });
      for (const width of [640, 700, 900, 1024, 1280, 1600]) {
        await page.setViewport({width, height: 700});
        const box = await page.$eval('#status', (status) => ({
          width: status.clientWidth, height: status.clientHeight, scroll: status.scrollWidth,
          bar: document.getElementById('bar').getBoundingClientRect().bottom,
        }));
        assert.ok(box.width >= 200 && box.scroll <= box.width + 1,
                  `at ${width} px the status shows whole: ${JSON.stringify(box)}`);
        assert.ok(box.bar <= 700, `at ${width} px the bar is on the page: ${JSON.stringify(box)}`);
      }
      const standalone = await page.evaluate(() => ({
        capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]').content,
        title: document.querySelector('meta[name="apple-mobile-web-app-title"]').content,
      }));
      assert.deepEqual(standalone, {capable: 'yes', title: 'GLIX'});
      await game.close();
    });

    test('after Q the page offers to play again', async () => {
      const game = await open({query: kQuick});
      const {page} = game;
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await page.keyboard.press('1');
      await page.keyboard.press('k');
      await game.screen((s) => s.rows.some((r) => r.includes('Press the <space bar>')),
                        90 * kSecond, 'replay prompt');
      await page.keyboard.press('q');
      await page.waitForFunction(() => !document.getElementById('play-again').hidden,
                                 {timeout: 5000});
      const status = await page.$eval('#status', (s) => s.textContent);
      assert.equal(status, 'Thanks for playing.');
      await page.click('#play-again');
      await game.screen(hasText(22, 8, 'Easy (1)'), 15 * kSecond, 'a new title');
      assert.deepEqual(game.problems, []);
      await game.close();
    });
  });
}

after(() => fs.rmSync(work, {recursive: true, force: true}));
