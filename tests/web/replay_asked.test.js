// What the page is asked to replay is held to the game's own reader before it reaches the
// game, in Chromium and Firefox: a link or an address that holds more than the reader takes
// is refused with the reader's message, read no further; a damaged link, an address the
// page's policy keeps out and a server that never answers or trickles are said plainly.
'use strict';

const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const {describe, test} = require('node:test');
const {kEngines, openGame, gameSession} = require('./glix_page.js');

const kSecond = 1000;
const kLargest = 8 * 1024 * 1024;
const kTooLarge = 'it is larger than 8388608 bytes, far more than any game writes';
// A recording's start, then more of it than the reader takes: it deflates to a few kB.
const kHuge = Buffer.concat([Buffer.from('glix-recording 1\nwait-count-us 1000\n'),
                             Buffer.alloc(kLargest, 'empty 1 +0\n')]);
const link = (bytes) => `#replay=${zlib.deflateRawSync(bytes).toString('base64url')}`;
const kGood = Buffer.from('glix-recording 1\nwait-count-us 1000\nempty 40 +2000\nkey 50 +0\n');

for (const engine of kEngines) {
  describe(engine, () => {
    const session = gameSession(engine, null, (server) => {
      server.rules.added.set('/test-files/huge.glixrec', kHuge);
      server.rules.hung.add('/test-files/hung.glixrec');
      server.rules.trickled.set('/test-files/trickled.glixrec', kGood);
    });

    const errorOf = async (game) => {
      await game.page.waitForSelector('#replay-error', {timeout: 30 * kSecond});
      return game.page.$eval('#replay-error', (error) => error.textContent);
    };

    test('a link or an address past the reader\'s limit, or a damaged link, is refused', async () => {
      const other = session.server.url.replace('127.0.0.1', 'localhost');
      const goodLink = link(kGood);
      const cases = [
        [link(kHuge), `the link: ${kTooLarge}`],
        ['?replay=test-files/huge.glixrec', `test-files/huge.glixrec: ${kTooLarge}`],
        ['#replay=not*base64', 'the link is damaged: cut short or changed'],
        ['#replay=AAAA', 'the link is damaged: cut short or changed'],
        [goodLink.slice(0, goodLink.length - 12), 'the link is damaged: cut short or changed'],
        [`?replay=${other}test-files/huge.glixrec`,
         `${other}test-files/huge.glixrec: it cannot be fetched: the page fetches recordings ` +
         'only from its own site or over https'],
      ];
      for (const [address, message] of cases) {
        const game = await openGame(session.browser.browser, session.server.url, {query: address});
        assert.equal(await errorOf(game), message, address.slice(0, 60));
        // Nothing went wrong on the way: no memory run out, no error unhandled.
        assert.deepEqual(game.problems.filter((p) => !/^Failed to load resource/.test(p)), [],
                         address.slice(0, 60));
        await game.close();
      }
    });

    test('a dropped file past the reader\'s limit is refused unread', async () => {
      const game = await openGame(session.browser.browser, session.server.url);
      await game.page.waitForFunction(() => Module.calledRun, {timeout: 10 * kSecond});
      await game.page.evaluate((size) => {
        const files = new DataTransfer();
        files.items.add(new File([new Uint8Array(size)], 'huge.glixrec'));
        dispatchEvent(new DragEvent('drop', {dataTransfer: files, cancelable: true}));
      }, kLargest + 1);
      assert.equal(await errorOf(game), `huge.glixrec: ${kTooLarge}`);
      assert.equal(await game.page.evaluate(() => location.hash), '', 'the page stays');
      await game.close();
    });

    test('an address that never answers, or trickles, is waited for with a word, then given up',
         async () => {
      const games = await Promise.all(['hung', 'trickled'].map((name) => openGame(
          session.browser.browser, session.server.url, {query: `?replay=test-files/${name}.glixrec`})));
      for (const game of games) {
        await game.page.waitForFunction(
            () => document.getElementById('replay-banner').textContent ===
                  'Fetching the recording\u2026', {timeout: 10 * kSecond});
      }
      for (const [i, name] of ['hung', 'trickled'].entries()) {
        assert.equal(await errorOf(games[i]),
                     `test-files/${name}.glixrec: it did not come within 20 seconds: the server ` +
                     'is too slow or does not answer');
        await games[i].close();
      }
    });
  });
}
