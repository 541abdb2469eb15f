// The board in the page, in Chromium and Firefox ESR, with the site served by a real
// glix-server over a new SQLite file: a game played in the page to its end screen is posted
// from there under a name asked once, its entry is on the board, and Watch replays it from the
// board to the same end picture as glix-sim gives for the board's copy. The same site from a
// plain file server shows no board.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {kEngines, startServer, startBoardServer, startBrowser, fontGlyphs, waitForScreen,
       textAt, openGame} = require('./glix_page.js');

const kBuild = path.resolve(__dirname, '../../build/test');
const kSecond = 1000;
const glyphs = fontGlyphs();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'glix-board-page-'));
let board;

before(async () => { board = await startBoardServer(work); });
after(() => {
  board.stop();
  fs.rmSync(work, {recursive: true, force: true});
});

const hasText = (row, column, text) => (screen) => textAt(screen, row, column, text.length) === text;
const atEnd = (screen) => screen.rows.some((row) => row.includes('or <Q> to quit'));

for (const engine of kEngines) {
  test(`${engine}: a game posted from the end screen is on the board and watched from it`,
       async () => {
    const browser = await startBrowser(engine);
    try {
      const open = async (url, query = '') => {
        const game = await openGame(browser.browser, url, {query});
        return {...game, screen: (check, ms, what) => waitForScreen(game.page, glyphs, check, ms, what)};
      };
      const game = await open(board.url);
      await game.page.waitForSelector('#board-button:not([hidden])', {timeout: 10 * kSecond});
      await game.screen(hasText(22, 8, 'Easy (1)'), 10 * kSecond, 'skill prompt');
      // Each engine's player takes a time of its own to choose, which decides where the
      // mushrooms come: two games played alike would be one entry on the board.
      await new Promise((resolve) => setTimeout(resolve, kEngines.indexOf(engine) * 1500));
      await game.page.keyboard.press('1');
      await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
      await game.page.keyboard.press('k');
      // Never steered, the worm loses its five lives on the walls.
      const end = await game.screen(atEnd, 120 * kSecond, 'end screen');
      await game.page.waitForSelector('#board-post-end:not([hidden])', {timeout: 5 * kSecond});
      await game.page.click('#board-post-end');
      await game.page.waitForSelector('#board-name', {timeout: 5 * kSecond});
      // Typed into the form, Q is a letter of the name, not the game's quit.
      await game.page.type('#board-name', `Quinn ${engine.slice(0, 2)}`);
      await game.page.keyboard.press('Enter');
      await game.page.waitForFunction(
          () => document.getElementById('board-said')?.textContent,
          {timeout: 20 * kSecond});
      assert.ok(atEnd(await game.screen(() => true, kSecond, 'screen')), 'the game stays at its end');
      const said = await game.page.$eval('#board-said', (p) => p.textContent);
      assert.match(said, new RegExp(`^Posted: Quinn ${engine.slice(0, 2)}, 0 points, place \\d+\\.$`));
      const entry = await game.page.$$eval('#board table.board-easy-keyboard tr.board-entry',
          (rows, name) => rows.map((row) => ({id: row.dataset.id,
                                              cells: [...row.cells].map((cell) => cell.textContent),
                                              link: row.querySelector('a.board-link').href}))
              .find((row) => row.cells[1] === name), `Quinn ${engine.slice(0, 2)}`);
      assert.ok(entry, 'the entry is on the board');
      assert.deepEqual(entry.cells.slice(2, 4), ['0', 'room 1']);
      assert.equal(entry.link, `${board.url}?replay=api/games/${entry.id}`);
      // The name and its key are kept: asked once.
      assert.equal(await game.page.evaluate(() => localStorage.getItem('glix-board-name')),
                   `Quinn ${engine.slice(0, 2)}`);
      assert.match(await game.page.evaluate(
          (name) => localStorage.getItem(`glix-board-key:${name.toLowerCase()}`),
          `Quinn ${engine.slice(0, 2)}`), /^[0-9a-f]{32}$/);

      // glix-sim's end picture of the board's copy of the recording.
      const text = await (await fetch(`${board.url}api/games/${entry.id}`)).text();
      const file = path.join(work, `${engine}.glixrec`);
      fs.writeFileSync(file, text);
      const sim = execFileSync(path.join(kBuild, 'tools/glix-sim'), [],
                               {input: `replay ${file}\nuntil or <Q> to quit\nscreen\n`,
                                encoding: 'utf8'}).split('\n');
      const simRows = sim.slice(0, 25).map((row) => row.replace(/\0/g, ' ').trimEnd());
      assert.deepEqual(simRows, end.rows.map((row) => row.trimEnd()));

      // Watch, from the board, plays it in the page to the same end picture.
      await Promise.all([game.page.waitForNavigation(),
                         game.page.$eval(`#board tr[data-id="${entry.id}"] button`, (b) => b.click())]);
      const watched = {...game, screen: (check, ms, what) => waitForScreen(game.page, glyphs, check, ms, what)};
      await game.page.waitForFunction(
          () => /A replay of api\/games\/[0-9a-f]+ is playing/.test(
              document.getElementById('replay-banner').textContent), {timeout: 10 * kSecond});
      const replayed = await watched.screen(atEnd, 120 * kSecond, 'end screen of the replay');
      assert.deepEqual(replayed.rows, end.rows);
      assert.equal(await game.page.$eval('#board-post-end', (b) => b.hidden), true,
                   'a replay is not posted');
      assert.deepEqual(game.problems, []);
      await game.close();

      // A plain file server over the same site: no board at all.
      const plain = await startServer();
      try {
        const elsewhere = await open(plain.url);
        await elsewhere.screen(hasText(22, 8, 'Easy (1)'), 10 * kSecond, 'skill prompt');
        assert.equal(await elsewhere.page.$eval('#board-button', (b) => b.hidden), true);
        await elsewhere.close();
      } finally {
        plain.stop();
      }
    } finally {
      await browser.close();
    }
  });
}
