// Measures the page in headless Chromium: what it downloads (gzip), how long from the start
// of loading until the title shows, and the CPU its processes take at the skill prompt and in
// play. A measurement, not a test: it prints figures and checks nothing.
//   node tests/web/measure.js [SECONDS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {startServer, startBrowser, fontGlyphs, waitForScreen, textAt, openGame} =
    require('./glix_page.js');

const kBuild = path.resolve(__dirname, '../../build/web');
const seconds = Number(process.argv[2]) || 10;

function sizes() {
  let total = 0;
  for (const name of ['index.html', 'page.js', 'glix.js', 'glix.wasm', 'default8x16.psf.gz']) {
    const bytes = fs.readFileSync(path.join(kBuild, name));
    const packed = name.endsWith('.gz') ? bytes.length : zlib.gzipSync(bytes, {level: 9}).length;
    total += packed;
    console.log(`${name.padEnd(20)} ${String(bytes.length).padStart(8)} bytes, ${
        String(packed).padStart(7)} gzipped`);
  }
  console.log(`${'download'.padEnd(20)} ${String(total).padStart(25)} gzipped in all`);
}

// CPU seconds so far of each of the browser's processes, by type.
async function cpuByType(session) {
  const {processInfo} = await session.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const process of processInfo) byType[process.type] = (byType[process.type] || 0) + process.cpuTime;
  return byType;
}

async function cpuOver(session, what) {
  const before = await cpuByType(session);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await cpuByType(session);
  const shares = Object.keys(after).map((type) =>
    `${type} ${(100 * (after[type] - (before[type] || 0)) / seconds).toFixed(2)} %`);
  console.log(`CPU ${what} over ${seconds} s (share of one core): ${shares.join(', ')}`);
}

(async () => {
  sizes();
  const server = await startServer();
  const chromium = await startBrowser();
  const glyphs = fontGlyphs();
  const session = await chromium.browser.target().createCDPSession();
  const titles = [];
  for (let run = 0; run < 5; ++run) {
    const {page} = await openGame(chromium.browser, server.url);
    await waitForScreen(page, glyphs, (s) => textAt(s, 8, 16, 10) === 'Welcome to', 5000, 'title');
    titles.push(await page.evaluate(() => glixPage.titleShownMs));
    await page.close();
  }
  console.log(`load to the title's first frame: ${titles.map((ms) => ms.toFixed(0)).join(', ')} ms`);

  const {page} = await openGame(chromium.browser, server.url);
  await waitForScreen(page, glyphs, (s) => textAt(s, 22, 8, 8) === 'Easy (1)', 5000, 'prompt');
  await cpuOver(session, 'at the skill prompt');
  await page.keyboard.press('1');
  await page.keyboard.press('k');
  await waitForScreen(page, glyphs, (s) => /ROOM/.test(s.rows[0]), 10000, 'room 1');
  // Steering round in a square keeps the worm alive for the whole measurement.
  const steering = (async () => {
    const keys = ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp'];
    for (let i = 0; i < seconds * 2; ++i) {
      await page.keyboard.press(keys[i % 4]);
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
  })();
  await cpuOver(session, 'in play');
  await steering;
  await chromium.close();
  server.stop();
})();
