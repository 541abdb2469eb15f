// Measures the page in headless Chromium and Firefox: the bytes a first visit takes over the
// wire (as a plain web server sends them, and as the site's .gz and .br beside them), how long
// from the start of loading until the title's first frame, and the CPU all the browser's
// processes take at the skill prompt and in play. A measurement, not a test: it prints figures and checks
// nothing.
//   node tests/web/measure.js [SECONDS]      (GLIX_BROWSERS=chromium,firefox picks)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {kEngines, kSite, startServer, startBrowser, fontGlyphs, waitForScreen, textAt, openGame} =
    require('./glix_page.js');

const seconds = Number(process.argv[2]) || 10;
const kTicksPerSecond = 100;  // the kernel's USER_HZ, the unit of /proc/PID/stat's times

// The bytes each file of a first visit took, and as the .gz and .br beside it that a server
// may send instead (the file itself where it is compressed already), as often as it came.
function wire(sent) {
  let total = 0;
  let gzipped = 0;
  let brotli = 0;
  for (const [name, bytes] of Object.entries(sent).sort()) {
    const file = path.join(kSite, name === '/' ? 'index.html' : name);
    const times = Math.max(1, Math.round(bytes / fs.statSync(file).size));
    const packedAs = (suffix) =>
        fs.existsSync(`${file}${suffix}`) ? times * fs.statSync(`${file}${suffix}`).size : bytes;
    const gz = packedAs('.gz');
    const br = packedAs('.br');
    total += bytes;
    gzipped += gz;
    brotli += br;
    console.log(`  ${name.padEnd(28)} ${String(bytes).padStart(8)} bytes, ${
        String(gz).padStart(7)} .gz, ${String(br).padStart(7)} .br`);
  }
  console.log(`  ${'in all'.padEnd(28)} ${String(total).padStart(8)} bytes, ${
      String(gzipped).padStart(7)} .gz, ${String(brotli).padStart(7)} .br`);
}

// CPU seconds so far of a process and all its descendants, from /proc.
function treeCpuS(rootPid) {
  const parents = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / kTicksPerSecond);
    } catch (error) {
      // A process that ended meanwhile.
    }
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let at = pid; at > 1; at = parents.get(at)) {
      if (at === rootPid) {
        total += seconds;
        break;
      }
    }
  }
  return total;
}

async function cpuOver(pid, what) {
  const before = treeCpuS(pid);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const share = (100 * (treeCpuS(pid) - before) / seconds).toFixed(1);
  console.log(`  CPU ${what} over ${seconds} s: ${share} % of one core (all its processes)`);
}

(async () => {
  const glyphs = fontGlyphs();
  for (const engine of kEngines) {
    console.log(`${engine}:`);
    const browser = await startBrowser(engine);
    const pid = browser.browser.process().pid;
    const titles = [];
    for (let run = 0; run < 5; ++run) {
      // A server and a context of its own each time: a first visit, nothing kept.
      const server = await startServer();
      const game = await openGame(browser.browser, server.url);
      await waitForScreen(game.page, glyphs, (s) => textAt(s, 8, 16, 10) === 'Welcome to', 5000,
                          'title');
      titles.push(await game.page.evaluate(() => glixPage.titleShownMs));
      if (run === 0) {
        // What the service worker fetches to keep the site comes in meanwhile.
        await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                        {timeout: 10000});
        console.log('  a first visit, over the wire (the page, then the site kept for offline):');
        wire(server.sent);
      }
      await game.close();
      server.stop();
    }
    console.log(`  load to the title's first frame: ${
        titles.map((ms) => ms.toFixed(0)).join(', ')} ms`);
    await browser.close();

    // The CPU in a browser of its own, with nothing else open.
    const playing = await startBrowser(engine);
    const playingPid = playing.browser.process().pid;
    const server = await startServer();
    const game = await openGame(playing.browser, server.url);
    const {page} = game;
    await waitForScreen(page, glyphs, (s) => textAt(s, 22, 8, 8) === 'Easy (1)', 5000, 'prompt');
    await cpuOver(playingPid, 'at the skill prompt');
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
    // The game's own wake-ups: its waits, and those of them that only turn the event loop.
    await page.evaluate(() => {
      const wait = glixPage.wait;
      window.gameWaits = {all: 0, turns: 0};
      glixPage.wait = (ms) => {
        ++gameWaits.all;
        if (ms === 0) ++gameWaits.turns;
        return wait(ms);
      };
    });
    await cpuOver(playingPid, 'in play');
    const waits = await page.evaluate(() => gameWaits);
    console.log(`  the game's waits in play: ${(waits.all / seconds).toFixed(0)} a second, ${
        (waits.turns / seconds).toFixed(0)} of them a bare turn of the event loop`);
    await steering;
    await game.close();
    server.stop();
    await playing.close();
  }
})();
