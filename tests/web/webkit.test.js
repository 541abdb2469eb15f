// The page in WebKit, the engine of Safari on iPhones and iPads, through WebKitGTK's WebDriver
// on a virtual display: a whole game played by the keyboard to Q, the pause, a replay link,
// Your games and the board's view. The screen is read from the module's own cells here, as
// the live region reads it; the other engines' tests read it back from the canvas.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {startServer, startBoardServer} = require('./glix_page.js');
const {available, startWebKit} = require('./webkit_driver.js');

const kSecond = 1000;
const kBoardServer = path.resolve(__dirname, '../../build/test/server/glix-server');

const wanted = (process.env.GLIX_BROWSERS || 'chromium,firefox,webkit').split(',').includes('webkit');

describe('webkit', {skip: !wanted ? 'GLIX_BROWSERS leaves WebKit out' :
                          !available() && 'webkit2gtk-driver is not installed (scripts/packages.sh)'}, () => {
  let server;
  let webkit;
  before(async () => {
    server = await startServer();
    webkit = await startWebKit();
  });
  after(async () => {
    if (webkit) await webkit.close();
    if (server) server.stop();
  });

  // Whether row `row` (1-based) of the module's cells holds `text`.
  const shows = (row, text, what) => webkit.page.waitFor(
      (row, text) => window.Module && Module.calledRun &&
          (glixPage.screenCells().rows[row - 1] || {text: ''}).text.includes(text),
      what, 20 * kSecond, row, text);
  const noProblem = async () => assert.equal(
      await webkit.page.evaluate(() => document.getElementById('problem').textContent), '');

  test('a whole game by the keyboard, from the title to Q and the offer to play again',
       async () => {
    const {page} = webkit;
    await page.goto(`${server.url}?wait-count-us=100`);
    await shows(22, 'Easy (1)    Difficult (2)', 'the skill prompt');
    await page.click('#canvas');
    await page.press('1');
    await shows(13, '(J)oystick OR (K)eyboard', 'the control prompt');
    await page.press('k');
    await shows(1, 'ROOM   1', 'room 1');
    await page.press('ArrowLeft');  // the worm turns, and soon meets a wall
    await page.waitFor(() => glixPage.screenCells().rows.some((r) => r.text.includes('Press the <space bar>')),
                       'the end screen', 120 * kSecond);
    await page.press('q');
    await page.waitFor(() => !document.getElementById('play-again').hidden, 'the play-again button');
    assert.equal(await page.evaluate(() => document.getElementById('status').textContent),
                 'Thanks for playing.');
    // The live region heard the end screen's words.
    assert.match(await page.evaluate(() => document.getElementById('spoken').textContent),
                 /YOUR SCORE|Press the <space bar>|HIGH SCORE/);
    await noProblem();
  });

  test('Esc pauses and goes on', async () => {
    const {page} = webkit;
    await page.goto(server.url);
    await shows(22, 'Easy (1)', 'the skill prompt');
    await page.click('#canvas');
    await page.press('Escape');
    await page.waitFor(() => document.title === 'GLIX - paused', 'the paused title');
    await page.press('Escape');
    await page.waitFor(() => document.title === 'GLIX', 'the title again');
    await page.press('1');
    await shows(13, '(J)oystick', 'the control prompt after the pause');
    await noProblem();
  });

  test('a replay link plays, says when it has ended, and Your games has its headings',
       async () => {
    const {page} = webkit;
    await page.goto(server.url);
    await shows(22, 'Easy (1)', 'the skill prompt');
    const link = await page.evaluate(() => glixGames.linkFor(
        'glix-recording 1\nwait-count-us 1000\nend signal 2 +1500\n'));
    await page.goto('about:blank');  // a link that differs in its #replay= alone loads afresh
    await page.goto(link);
    await page.waitFor(() => /A replay of the link is playing/.test(
        (document.getElementById('replay-what') || {}).textContent), 'the replay banner');
    await page.waitFor(() => /^The replay has ended/.test(
        document.getElementById('status').textContent), 'the end of the replay');
    assert.match(await page.evaluate(() => document.getElementById('replay-what').textContent),
                 /has ended/);
    await page.click('#your-games');
    const headings = await page.waitFor(() => {
      const found = [...document.querySelectorAll('#games th')].map((th) => th.textContent);
      return found.length ? found : null;
    }, 'the headings of Your games');
    assert.deepEqual(headings, ['N', 'Date', 'Skill', 'Controls', 'Score', 'Room', 'Length', '']);
    await noProblem();
  });

  test("the board's view, where glix-server serves the site",
       {skip: !fs.existsSync(kBoardServer) && 'glix-server is not built in build/test'}, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glix-webkit-board-'));
    const board = await startBoardServer(folder);
    try {
      const {page} = webkit;
      await page.goto(board.url);
      await page.waitFor(() => !document.getElementById('board-button').hidden, 'the Board button');
      await page.click('#board-button');
      const lists = await page.waitFor(() => {
        const headings = [...document.querySelectorAll('#board h3')].map((h) => h.textContent);
        return headings.length === 4 ? {headings, text: document.getElementById('board').textContent}
                                     : null;
      }, "the board's four lists");
      assert.deepEqual(lists.headings, ['Easy, by the keyboard', 'Easy, by the joystick',
                                        'Difficult, by the keyboard', 'Difficult, by the joystick']);
      assert.match(lists.text, /No games yet\./);
      await noProblem();
    } finally {
      board.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });
});
