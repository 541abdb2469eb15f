// Kept games and replays in the page, in headless Chromium: a game played with real key
// events is kept in IndexedDB, replays in glix-sim to the same end screen and score, and its
// link replays in the page to the same end screen; links, addresses and dropped files that
// hold no good recording show the native reader's message. Chromium alone for now: in headless
// Firefox ESR a link replayed after a long game in the same browser context plays to its end,
// yet its canvas reads back blank, for a reason not yet found.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {after, before, test} = require('node:test');
const {startServer, startBrowser, fontGlyphs, waitForScreen, textAt, openGame} =
    require('./glix_page.js');

const kSim = path.resolve(__dirname, '../../build/test/tools/glix-sim');
const kSecond = 1000;
// A slow unit of delay, so that the test's reads of the canvas can steer the worm.
const kSlow = '?wait-count-us=3000';

let server;
let chromium;
const glyphs = fontGlyphs();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'glix-games-'));

before(async () => {
  server = await startServer();
  chromium = await startBrowser();
});
after(async () => {
  await chromium.close();
  server.stop();
  fs.rmSync(work, {recursive: true, force: true});
});

// Each page in a browser context of its own (its own IndexedDB), or in `context`.
async function open(address = '', context = null) {
  const game = await openGame(chromium.browser, server.url, {query: address, context});
  return {...game, screen: (test, timeoutMs, what) =>
    waitForScreen(game.page, glyphs, test, timeoutMs, what)};
}

const hasText = (row, column, text) => (screen) => textAt(screen, row, column, text.length) === text;
const atEnd = (screen) => screen.rows.some((row) => row.includes('or <Q> to quit'));

// The cells of the head (a smiling face in light red) and of the mushroom, 1-based.
function cellOf(screen, character, colour) {
  for (let row = 3; row <= 24; ++row) {
    const column = screen.rows[row - 1].indexOf(character);
    if (column >= 0 && (colour === undefined || screen.colours[row - 1][column].fg === colour)) {
      return {row, column: column + 1};
    }
  }
  return null;
}

// Steers towards the mushroom with the arrow keys, from what the canvas shows, until the
// game is over: across first, then up or down; the worm loses its lives on the walls.
async function playUntilTheEnd(game) {
  let heading = 'ArrowUp';
  const reverse = {ArrowUp: 'ArrowDown', ArrowDown: 'ArrowUp', ArrowLeft: 'ArrowRight',
                   ArrowRight: 'ArrowLeft'};
  const until = Date.now() + 150 * kSecond;
  while (Date.now() < until) {
    const screen = await game.screen(() => true, kSecond, 'screen');
    if (atEnd(screen)) return screen;
    const head = cellOf(screen, '\u263A', 12);
    const food = cellOf(screen, '\u2660');
    if (!head || !food) continue;
    let want = null;
    if (food.column > head.column) want = 'ArrowRight';
    else if (food.column < head.column) want = 'ArrowLeft';
    else want = food.row < head.row ? 'ArrowUp' : 'ArrowDown';
    if (want !== heading && want !== reverse[heading]) {
      await game.page.keyboard.press(want);
      heading = want;
    }
    if (screen.rows.some((row) => row.includes('O O P S'))) heading = 'ArrowUp';
  }
  throw new Error('the game did not end');
}

const keptGames = (page) => page.evaluate(() => glixGames.allGames());

function simulate(script) {
  return execFileSync(kSim, [], {input: script, encoding: 'utf8'});
}

test('a game played in the page is kept, replays in glix-sim and from its link alike', async () => {
  const game = await open(kSlow);
  await game.screen(hasText(22, 8, 'Easy (1)'), 10 * kSecond, 'skill prompt');
  await new Promise((resolve) => setTimeout(resolve, 700));  // the time at the title counts
  await game.page.keyboard.press('1');
  await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
  await game.page.keyboard.press('k');
  const end = await playUntilTheEnd(game);
  const score = Number(/YOUR SCORE *(\d+)/.exec(end.rows.join('\n'))[1]);
  assert.ok(score > 0, 'the worm ate a mushroom');
  // The player waits at the end screen, and the replays as long: long enough to see it at 4x.
  await new Promise((resolve) => setTimeout(resolve, 4 * kSecond));
  await game.page.keyboard.press('q');
  await game.page.waitForSelector('#games tr.game', {timeout: 10 * kSecond});

  const kept = await keptGames(game.page);
  assert.equal(kept.length, 1);
  const text = kept[0].text;
  assert.match(text, /^glix-recording 1\nwait-count-us 3000\n/);
  assert.match(text, /\nend quit \+\d+\n$/);
  assert.equal(kept[0].summary.score, score);
  // The list shows it as glix --games would.
  const cells = await game.page.$$eval('#games tr.game td', (tds) => tds.map((td) => td.textContent));
  assert.deepEqual(cells.slice(2, 5), ['easy', 'keyboard', String(score)]);
  // Download hands over the very text as a .glixrec file. The file is read from the object
  // its link was made of: the page's policy lets it fetch nothing but its own site.
  const downloaded = await game.page.evaluate(async () => {
    let handed = null;
    const objects = new Map();
    const createObjectURL = URL.createObjectURL;
    URL.createObjectURL = (object) => {
      const url = createObjectURL(object);
      objects.set(url, object);
      return url;
    };
    HTMLAnchorElement.prototype.click = function() { handed = this; };
    document.querySelector('#games tr.game button:nth-of-type(2)').click();
    while (!handed) await new Promise((resolve) => setTimeout(resolve, 10));
    return {name: handed.download, text: await objects.get(handed.href).text()};
  });
  assert.match(downloaded.name, /^glix-\d{8}T\d{6}Z\.glixrec$/);
  assert.equal(downloaded.text, text);

  // glix-sim replays the page's recording to the same end screen and score.
  const file = path.join(work, 'page.glixrec');
  fs.writeFileSync(file, text);
  const sim = simulate(`replay ${file}\nuntil or <Q> to quit\nscreen\nstate\n`).split('\n');
  const simRows = sim.slice(0, 25).map((row) => row.replace(/\0/g, ' ').trimEnd());
  assert.deepEqual(simRows, end.rows.map((row) => row.trimEnd()));
  assert.equal(sim.find((line) => line.startsWith('score ')), `score ${score}`);

  // Its link: raw DEFLATE in base64url without padding, of the very text.
  await game.page.$eval('#games tr.game button:nth-of-type(3)', (copy) => copy.click());
  await game.page.waitForSelector('#games input.link:not([hidden])');
  const link = await game.page.$eval('#games input.link', (box) => box.value);
  const packed = /#replay=([A-Za-z0-9_-]+)$/.exec(link)[1];
  assert.equal(zlib.inflateRawSync(Buffer.from(packed, 'base64url')).toString(), text);
  assert.ok(link.length < 8000, `a link of ${link.length} characters`);
  assert.deepEqual(game.problems, []);
  await game.page.close();

  // The link replays it in the page, at 4x, to the same end screen, with the banner up: in
  // the same browser, which keeps the game played and nothing watched.
  const watch = await open(`${kSlow}#replay=${packed}&speed=4`, game.context);
  await watch.page.waitForFunction(
      () => /A replay of the link is playing: your keys do nothing/.test(
          document.getElementById('replay-banner').textContent), {timeout: 10 * kSecond});
  assert.equal(await watch.page.$eval('#replay-sound', (s) => s.textContent), '(no sound above 1x)');
  const startedMs = Date.now();
  // Pause holds it, as the game's Pause key does; pressed again, it goes on.
  await watch.page.click('#replay-pause');
  await watch.page.waitForFunction(() => document.title === 'GLIX - paused', {timeout: 5000});
  await watch.page.click('#replay-pause');
  await watch.page.waitForFunction(() => document.title === 'GLIX', {timeout: 5000});
  await watch.page.keyboard.press('2');  // the player's keys do nothing in a replay
  const replayed = await watch.screen(atEnd, 60 * kSecond, 'end screen of the replay');
  await watch.page.waitForFunction(
      () => /^The replay has ended/.test(document.getElementById('status').textContent),
      {timeout: 10 * kSecond});
  assert.deepEqual(replayed.rows, end.rows);
  // At 4x: well under the time the game took.
  const playedMs = text.split('\n').reduce(
      (sum, line) => sum + Number((/\+(\d+)$/.exec(line) || [0, 0])[1]), 0);
  assert.ok(Date.now() - startedMs < playedMs / 2, `${Date.now() - startedMs} ms of ${playedMs}`);
  // Nothing watched is kept.
  assert.equal((await keptGames(watch.page)).length, 1);
  assert.deepEqual(watch.problems, []);
  await game.context.close();
});

const link = (text) => `#replay=${zlib.deflateRawSync(Buffer.from(text)).toString('base64url')}`;

test('links, addresses and files that hold no good recording show why, with the line', async () => {
  server.rules.added.set('/test-files/bad.glixrec',
                         'glix-recording 1\nwait-count-us 1000\njump 3 +1\n');
  const cases = [
    [link('hello\n'),
     "the link: line 1: not a glix recording: the first line must be 'glix-recording 1'"],
    [link('glix-recording 1\nwait-count-us 1000\nkey 300 +5\n'),
     "the link: line 3: a key byte is a number from 0 to 255, not '300'"],
    [link('glix-recording 1\nwait-count-us 1000\nkey 49 +10\nend quit +20\n'),
     'the link: line 4: the recording says the game ended here (the player quit), but the ' +
     'game reads on'],
    ['?replay=test-files/bad.glixrec',
     "test-files/bad.glixrec: line 3: unknown input 'jump' (empty, key, stick or end)"],
    ['?replay=test-files/none.glixrec', 'test-files/none.glixrec: it cannot be fetched (HTTP 404)'],
  ];
  for (const [address, message] of cases) {
    const game = await open(address);
    await game.page.waitForSelector('#replay-error', {timeout: 10 * kSecond});
    const shown = await game.page.$eval('#replay-error', (error) => error.textContent);
    assert.equal(shown, message, address);
    await game.close();
  }
});

// A file dropped on the page, as the browser hands it over.
async function drop(page, name, text) {
  await page.evaluate((name, text) => {
    const files = new DataTransfer();
    files.items.add(new File([text], name));
    dispatchEvent(new DragEvent('drop', {dataTransfer: files, cancelable: true}));
  }, name, text);
}

test('a dropped file plays, or shows what is wrong with it', async () => {
  const game = await open();
  await game.screen(hasText(22, 8, 'Easy (1)'), 10 * kSecond, 'skill prompt');
  await Promise.all([game.page.waitForNavigation(), drop(game.page, 'mine.glixrec',
                                                        'glix-recording 1\nwait-count-us 9\n\tx\n')]);
  await game.page.waitForSelector('#replay-error', {timeout: 10 * kSecond});
  assert.equal(await game.page.$eval('#replay-error', (error) => error.textContent),
               'mine.glixrec: line 3: a line holds a tab or a NUL byte');
  // A recording cut short at the control prompt plays to there, under the banner.
  await Promise.all([game.page.waitForNavigation(), drop(game.page, 'short.glixrec',
                                                        'glix-recording 1\nwait-count-us 1000\n' +
                                                        'empty 40 +2000\nkey 50 +0\n' +
                                                        'end signal 2 +3000\n')]);
  await game.page.waitForFunction(
      () => /A replay of short.glixrec is playing/.test(
          document.getElementById('replay-banner').textContent), {timeout: 10 * kSecond});
  await game.screen(hasText(13, 10, '(J)oystick'), 10 * kSecond, 'control prompt of the replay');
  await game.close();
});

// A game recorded in tmux (the terminal's record test keeps it), replayed in the page: the
// canvas at the end screen is glix-sim's picture of it, pixel for pixel.
test('a game recorded in the terminal replays in the page to the same end picture', async () => {
  let recording = process.env.GLIX_TMUX_RECORDING;
  if (!recording) {
    recording = path.join(work, 'tmux.glixrec');
    execFileSync('bash', [path.resolve(__dirname, '../e2e/terminal_record_replay.sh'),
                          path.resolve(__dirname, '../../build/test')],
                 {env: {...process.env, KEEP_RECORDING: recording}, stdio: 'ignore'});
  }
  const text = fs.readFileSync(recording, 'utf8');
  assert.match(text, /\nend signal 2 \+\d+\n$/, 'the terminal game ended with Ctrl+C');
  const picture = path.join(work, 'end.png');
  simulate(`replay ${recording}\nuntil or <Q> to quit\npng ${picture}\n`);
  const [width, height] = execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v:0',
      '-show_entries', 'stream=width,height', '-of', 'csv=p=0', picture], {encoding: 'utf8'})
      .trim().split(',').map(Number);
  const expected = execFileSync('ffmpeg', ['-v', 'error', '-i', picture, '-f', 'rawvideo',
                                           '-pix_fmt', 'rgba', '-']);

  const watch = await open(link(text));
  await watch.screen(atEnd, 120 * kSecond, 'end screen of the replay');
  // Cut short by Ctrl+C, the replay stands on its last screen.
  await watch.page.waitForFunction(() => glixPage.ended, {timeout: 30 * kSecond});
  const shown = await watch.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas').getContext('2d');
    copy.canvas.width = canvas.width;
    copy.canvas.height = canvas.height;
    copy.drawImage(canvas, 0, 0);
    return {width: canvas.width, height: canvas.height,
            pixels: Array.from(copy.getImageData(0, 0, canvas.width, canvas.height).data)};
  });
  assert.deepEqual([shown.width, shown.height], [width, height]);
  let differing = 0;
  for (let i = 0; i < expected.length; ++i) if (expected[i] !== shown.pixels[i]) ++differing;
  assert.equal(differing, 0, 'bytes of the picture that differ');
  assert.deepEqual(watch.problems, []);
  await watch.close();
});

test('the page keeps the last 20 games and the 10 best, a game that is both counted once', async () => {
  // A page that plays no game (its link is refused), so that no game of its own is saved
  // among the test's while the cases run.
  const game = await open('#replay=AAAA');
  await game.page.waitForSelector('#replay-error', {timeout: 10 * kSecond});
  // Games a minute apart, newest last; a score, or none for a text that is no recording.
  const cases = [
    {what: 'the best are old', scores: Array.from({length: 35}, (_, i) => 35 - i),
     kept: [...Array(10).keys(), ...Array.from({length: 20}, (_, i) => 15 + i)]},
    {what: 'the best are among the last', scores: Array.from({length: 35}, (_, i) => i),
     kept: Array.from({length: 20}, (_, i) => 15 + i)},
    {what: 'equal scores: the first played', scores: Array(35).fill(7),
     kept: [...Array(10).keys(), ...Array.from({length: 20}, (_, i) => 15 + i)]},
    {what: 'no recording is never among the best',
     scores: [...Array(5).fill(null), ...Array(30).fill(3)],
     kept: Array.from({length: 30}, (_, i) => 5 + i)},
  ];
  for (const {what, scores, kept} of cases) {
    const left = await game.page.evaluate(async (scores) => {
      for (const game of await glixGames.allGames()) await glixGames.deleteGame(game.id);
      for (const [i, score] of scores.entries()) {
        await glixGames.putGame({id: 1e12 + 60000 * i, text: `game ${i}`,
                                 summary: score === null ? null : {score}});
      }
      await glixGames.removeOldGames();
      return (await glixGames.allGames()).map((g) => (g.id - 1e12) / 60000).sort((a, b) => a - b);
    }, scores);
    assert.deepEqual(left, kept, what);
  }
  await game.close();
});

// A game left in the middle (the tab closed) is summed up at every save, so it keeps its
// place among the best by the game's own rule, and its row reads as glix --games shows it.
test('a game left in the middle keeps its place by score, its row read by the game', async () => {
  const game = await open();
  await game.screen(hasText(22, 8, 'Easy (1)'), 10 * kSecond, 'skill prompt');
  await game.page.keyboard.press('1');
  await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
  await game.page.keyboard.press('k');
  await game.screen((s) => /ROOM/.test(s.rows[0]), 10 * kSecond, 'room 1');
  await game.page.waitForFunction(async () => {
    const [kept] = await glixGames.allGames();
    return kept && kept.summary && kept.summary.games === 1;
  }, {timeout: 10 * kSecond, polling: 200});
  await game.page.close();

  // In the same browser: 34 games played after it, all of its score (0, or a mushroom's worth
  // when one lay in the worm's way). The first played of equal scores is among the best, so
  // it stays with the last 20.
  const later = await open('#replay=AAAA', game.context);
  await later.page.waitForSelector('#replay-error', {timeout: 10 * kSecond});
  const left = await later.page.evaluate(async () => {
    const [first] = await glixGames.allGames();
    const summary = {games: 1, score: first.summary.score, room: 1, skill: 2, joystick: false,
                     lengthMs: 65000};
    for (let i = 1; i <= 34; ++i) {
      await glixGames.putGame({id: first.id + 60000 * i, text: `game ${i}`, summary});
    }
    await glixGames.removeOldGames();
    const games = await glixGames.allGames();
    return {count: games.length, first: games.some((g) => g.id === first.id),
            score: first.summary.score,
            row: glixGames.rowOf(first.summary), later: glixGames.rowOf(summary),
            none: glixGames.rowOf(null),
            home: glixGames.rowOf({...summary, room: 12, joystick: true, skill: 1})};
  });
  assert.equal(left.count, 30);
  assert.ok(left.first, 'the game left in the middle stays');
  const score = String(left.score);
  assert.deepEqual(left.row.slice(0, 4), ['easy', 'keyboard', score, '1']);
  assert.deepEqual(left.later, ['difficult', 'keyboard', score, '1', '1:05']);
  assert.deepEqual(left.none, ['?', '?', '?', '?', '?']);
  assert.deepEqual(left.home, ['easy', 'joystick', score, 'home', '1:05']);
  await game.context.close();
});
