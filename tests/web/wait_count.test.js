// The page's ?wait-count-us= goes by the command line's number rule: digits only, 1 to
// 100000. A value the rule refuses is said on the page and the console, and the game keeps
// its default.
// The rule runs in the WebAssembly module, the same in every engine, so one runs it.
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');
const {startServer, startBrowser, fontGlyphs, waitForScreen, textAt, openGame} =
    require('./glix_page.js');

let server;
let chromium;
const glyphs = fontGlyphs();

before(async () => {
  server = await startServer();
  chromium = await startBrowser();
});
after(async () => {
  await chromium.close();
  server.stop();
});

const kNeeds = 'needs a whole number of microseconds from 1 to 100000';
const atPrompt = (screen) => textAt(screen, 22, 8, 8) === 'Easy (1)';

test('a unit of delay that the number rule refuses is said and left at the default', async () => {
  for (const value of ['0.5', '200000', '1e3', '-5']) {
    const game = await openGame(chromium.browser, server.url, {query: `?wait-count-us=${value}`});
    // At the default pace the first title's crawl takes 31 steps of 100 ms.
    const started = Date.now();
    await waitForScreen(game.page, glyphs, atPrompt, 20000, 'skill prompt');
    assert.ok(Date.now() - started > 2500, `${value}: the title crawled at another pace`);
    const refused = `?wait-count-us= ${kNeeds}, not '${value}'; the game runs at the default`;
    assert.deepEqual(game.problems, [`glix: ${refused}`], value);
    assert.equal(await game.page.$eval('#problem', (line) => line.textContent), `${refused}.`);
    await game.page.close();
  }
});

test('a unit of delay that the rule takes sets the pace', async () => {
  const game = await openGame(chromium.browser, server.url, {query: '?wait-count-us=0100'});
  const started = Date.now();
  await waitForScreen(game.page, glyphs, atPrompt, 20000, 'skill prompt');
  assert.ok(Date.now() - started < 2500, 'the title crawled at the default pace');
  assert.deepEqual(game.problems, []);
  assert.equal(await game.page.$eval('#problem', (line) => line.textContent), '');
  await game.page.close();
});
