// The site as a whole, in Chromium and Firefox: only its own files, kept for play with no
// network, a new version said, failures said and kept in view, the sound's level remembered,
// its policy refusing what is not its own, and letters that follow the player's layout.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {after, before, describe, test} = require('node:test');
const {kEngines, kSite, startServer, startBrowser, fontGlyphs, waitForScreen, textAt, openGame} =
    require('./glix_page.js');

const kSecond = 1000;
const glyphs = fontGlyphs();
const hasText = (row, column, text) => (screen) => textAt(screen, row, column, text.length) === text;

// Width and height of a PNG file, from its header.
function pngSize(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG', `${file} is a PNG file`);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the site folder holds the site and nothing of the build', () => {
  const files = [];
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) walk(file);
      else files.push(path.relative(kSite, file));
    }
  };
  walk(kSite);
  for (const needed of ['index.html', 'page.js', 'glix.js', 'glix.wasm', 'default8x16.psf.gz',
                        'manifest.webmanifest', 'sw.js', 'icons/glix-192.png']) {
    assert.ok(files.includes(needed), `${needed} is in the site`);
  }
  // Beside each file that compresses, its .gz and .br for servers that send them as they are.
  const packed = files.filter((file) => /\.(html|js|css|wasm|webmanifest)\.(gz|br)$/.test(file));
  const served = files.filter((file) => !packed.includes(file));
  const strangers = served.filter((file) => !/^(icons\/)?[\w.-]+\.(html|js|css|wasm|webmanifest|psf\.gz|png)$/.test(file));
  assert.deepEqual(strangers, [], 'no build file (CMakeCache.txt, Makefile, .a) in the site');
  for (const file of served.filter((name) => /\.(html|js|css|wasm|webmanifest)$/.test(name))) {
    const bytes = fs.readFileSync(path.join(kSite, file));
    assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(kSite, `${file}.gz`))).equals(bytes),
              `${file}.gz holds ${file}`);
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(kSite, `${file}.br`))).equals(bytes),
              `${file}.br holds ${file}`);
  }

  const manifest = JSON.parse(fs.readFileSync(path.join(kSite, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'GLIX');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
  assert.ok(manifest.theme_color && manifest.background_color);
  const icons = manifest.icons.map((icon) => {
    const [width, height] = pngSize(path.join(kSite, icon.src));
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
    return `${icon.sizes} ${icon.purpose}`;
  });
  assert.deepEqual(icons.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);

  // The service worker keeps every file but itself, under the digest of this build.
  const worker = fs.readFileSync(path.join(kSite, 'sw.js'), 'utf8');
  const site = /^const kSite = (\{.*\});/.exec(worker);
  assert.ok(site, 'scripts/web wrote the site into the worker');
  const {version, files: kept} = Function(`return ${site[1]}`)();
  assert.match(version, /^[0-9a-f]{16}$/);
  assert.deepEqual([...kept].sort(), ['./', ...served.filter((file) => file !== 'sw.js')].sort());
});

for (const engine of kEngines) {
  describe(engine, () => {
    let browser;
    // Every server a test opened a page on, stopped at the end even after a test that failed
    // before it stopped its own.
    const servers = new Set();
    before(async () => { browser = await startBrowser(engine); });
    after(async () => {
      await browser.close();
      for (const server of servers) server.stop();
    });

    // A server of the test's own, whose rules and end are the test's.
    async function open(options = {}) {
      const server = options.server || await startServer();
      servers.add(server);
      const game = await openGame(browser.browser, server.url, options);
      return {...game, server, screen: (test, timeoutMs, what) =>
        waitForScreen(game.page, glyphs, test, timeoutMs, what)};
    }
    async function finish(game) {
      assert.deepEqual(game.problems, [], 'the page console reports no problem');
      await game.close();
      game.server.stop();
    }
    const problemOf = (page) => page.$eval('#problem', (line) => line.textContent);
    const keptByWorker = (page) => page.waitForFunction(
        () => navigator.serviceWorker.controller !== null, {timeout: 10 * kSecond});

    test('after a first visit the page reloads and plays with the network gone', async () => {
      const game = await open();
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await keptByWorker(game.page);
      game.server.stop();
      // Firefox's BiDi offers no offline mode; the server gone is the network gone there.
      if (engine === 'chromium') await game.page.setOfflineMode(true);
      await game.page.reload({waitUntil: 'load'});
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt offline');
      // The page by its own name too, kept from the one fetch of ./.
      assert.equal(await game.page.evaluate(async () => (await fetch('index.html')).ok), true);
      await game.page.keyboard.press('1');
      await game.page.keyboard.press('k');
      await game.screen((s) => /ROOM/.test(s.rows[0]), 10 * kSecond, 'room 1 offline');
      assert.equal(await problemOf(game.page), '');
      await game.close();
    });

    test('a new build is kept in place of the old, and the page says a new version is ready',
         async () => {
           const game = await open();
           await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
           await keptByWorker(game.page);
           const cachesBefore = await game.page.evaluate(() => caches.keys());
           assert.equal(cachesBefore.length, 1);
           assert.equal(await game.page.$eval('#notice', (notice) => notice.hidden), true);
           game.server.rules.replaced.set('/sw.js', (bytes) =>
             bytes.toString().replace(/version: '[0-9a-f]+'/, "version: '0123456789abcdef'"));
           await game.page.reload({waitUntil: 'load'});
           await game.page.waitForFunction(
               () => !document.getElementById('notice').hidden, {timeout: 10 * kSecond});
           assert.match(await game.page.$eval('#notice', (notice) => notice.textContent),
                        /A new version of GLIX is ready/);
           await game.page.waitForFunction(async () => {
             const names = await caches.keys();
             return names.length === 1 && names[0] === 'glix-0123456789abcdef';
           }, {timeout: 10 * kSecond});
           await finish(game);
         });

    test('the status line shows the game coming in on a slow line', async () => {
      const server = await startServer();
      server.rules.slowed.add('/glix.wasm');
      const size = Math.round(fs.statSync(path.join(kSite, 'glix.wasm')).size / 1024);
      const game = await open({server});
      const seen = await game.page.evaluate(() => new Promise((resolve) => {
        const status = document.getElementById('status');
        const texts = [status.textContent];
        new MutationObserver(() => {
          texts.push(status.textContent);
          if (!/^Loading/.test(status.textContent)) resolve(texts);
        }).observe(status, {childList: true, characterData: true, subtree: true});
      }));
      const parts = seen.map((text) => /^Loading the game: (\d+) of (\d+) kB$/.exec(text))
          .filter(Boolean).map((match) => [Number(match[1]), Number(match[2])]);
      assert.ok(parts.length >= 4, `the parts as they came: ${JSON.stringify(seen)}`);
      assert.ok(parts.every(([, total]) => total === size), `of ${size} kB`);
      assert.ok(parts.every(([got], i) => i === 0 || got >= parts[i - 1][0]), 'growing');
      assert.equal(parts[parts.length - 1][0], size, 'all of it');
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await finish(game);
    });

    // What cannot be had, and what the page says of it; the message stays up through the
    // keys and hints that follow.
    for (const [what, options, said] of [
      ['a failed fetch of the game', {drop: '/glix.wasm'},
       /^The game cannot start: glix\.wasm did not load \(.+\)\.$/],
      ['a missing font', {missing: '/default8x16.psf.gz'},
       /^The game cannot start: the font did not load \(.*404.*\)\.$/],
      ['a browser without WebAssembly', {beforeLoad: () => { delete window.WebAssembly; }},
       /^The game cannot start: this browser runs no WebAssembly/],
    ]) {
      test(`${what} is said, and stays said`, async () => {
        const server = await startServer();
        if (options.drop) server.rules.dropped.add(options.drop);
        if (options.missing) server.rules.missing.add(options.missing);
        const game = await open({server, beforeLoad: options.beforeLoad});
        await game.page.waitForFunction(() => document.getElementById('problem').textContent,
                                        {timeout: 10 * kSecond});
        const message = await problemOf(game.page);
        assert.match(message, said);
        await game.page.keyboard.press('1');
        await new Promise((resolve) => setTimeout(resolve, 2500));
        assert.equal(await problemOf(game.page), message, 'no later hint covers it');
        assert.equal(await game.page.$eval('#status', (s) => getComputedStyle(s).visibility),
                     'hidden', 'no hint to press a key for a game that cannot start');
        if (options.missing) {
          assert.deepEqual(game.problems.filter((p) => !/^Failed to load resource/.test(p)), [],
                           'no error left uncaught');
        }
        await game.close();
        server.stop();
      });
    }

    test('sound the browser keeps suspended is said: "no sound: ..."', async () => {
      const game = await open({beforeLoad: () => {
        // A context that never runs, as where the browser allows no sound or has no device.
        const Context = window.AudioContext;
        window.AudioContext = class extends Context {
          get state() { return 'suspended'; }
          resume() { return Promise.resolve(); }
        };
      }});
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      assert.equal(await problemOf(game.page), '', 'nothing said before the sound is asked for');
      await game.page.keyboard.press('Shift');
      await game.page.waitForFunction(() => document.getElementById('problem').textContent,
                                      {timeout: 5 * kSecond});
      assert.match(await problemOf(game.page), /^no sound: /);
      await game.page.keyboard.press('1');
      await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
      assert.match(await problemOf(game.page), /^no sound: /, 'the game goes on, the message stays');
      await finish(game);
    });

    // The speaker's renderer that does not come is said on the page, not in the console alone.
    for (const file of ['tones.wasm', 'tone_worklet.js']) {
      test(`a missing ${file} says "no sound: ..." and the game plays on`, async () => {
        const server = await startServer();
        server.rules.missing.add(`/${file}`);
        const game = await open({server});
        await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
        await game.page.keyboard.press('Shift');  // the first key starts the sound
        await game.page.waitForFunction(
            () => /no sound: /.test(document.getElementById('problem').textContent),
            {timeout: 5 * kSecond});
        assert.match(await problemOf(game.page),
                     new RegExp(`no sound: ${file.replace('.', '\\.')} did not load \\(.+\\)\\.`));
        await game.page.keyboard.press('1');
        await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
        await game.close();
        server.stop();
      });
    }

    test('the volume and mute are remembered for the next visit', async () => {
      const game = await open();
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      await game.page.$eval('#volume', (volume) => {
        volume.value = 30;
        volume.dispatchEvent(new Event('input'));
      });
      await game.page.click('#mute');
      await game.page.reload({waitUntil: 'load'});
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt again');
      assert.deepEqual(await game.page.evaluate(() => [
        document.getElementById('volume').value, document.getElementById('mute').checked]),
                       ['30', true]);
      await game.page.keyboard.press('Shift');  // the sound starts at the level kept
      await game.page.waitForFunction(() => glixPage.sound.level() === 0, {timeout: 5 * kSecond});
      await game.page.click('#mute');
      await game.page.waitForFunction(() => Math.abs(glixPage.sound.level() - 0.3) < 1e-6,
                                      {timeout: 5 * kSecond});
      await finish(game);
    });

    test('the page\'s policy lets in its own files alone', async () => {
      const game = await open({beforeLoad: () => {
        window.refused = [];
        document.addEventListener('securitypolicyviolation',
                                  (event) => window.refused.push(event.blockedURI));
      }});
      await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
      assert.deepEqual(await game.page.evaluate(() => window.refused), [],
                       'the game needs nothing but its own files');
      // Another origin: the same server by another name.
      const elsewhere = game.server.url.replace('127.0.0.1', 'localhost');
      await game.page.evaluate((elsewhere) => {
        const script = document.createElement('script');
        script.src = `${elsewhere}page.js`;
        document.body.append(script);
        const inline = document.createElement('script');
        inline.textContent = 'window.inlineRan = true;';
        document.body.append(inline);
      }, elsewhere);
      await game.page.waitForFunction(() => window.refused.length >= 2, {timeout: 5 * kSecond});
      assert.equal(await game.page.evaluate(() => window.inlineRan), undefined);
      assert.ok((await game.page.evaluate(() => window.refused)).some((uri) =>
        uri.startsWith(elsewhere)));
      await game.close();
      game.server.stop();
    });

    // A keydown as the browser gives it for the player's layout: the letter typed (`key`) on
    // the key's place (`code`).
    const typed = (page, code, key, shiftKey = false) => page.evaluate((code, key, shiftKey) => {
      window.dispatchEvent(new KeyboardEvent('keydown', {code, key, shiftKey, bubbles: true,
                                                         cancelable: true}));
    }, code, key, shiftKey);

    test('letters follow the player\'s layout: K typed on the J key chooses the keyboard',
         async () => {
           const game = await open({query: '?wait-count-us=100'});
           await game.screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
           await typed(game.page, 'Digit1', '&');  // AZERTY's 1 key without Shift: no choice
           await new Promise((resolve) => setTimeout(resolve, 300));
           assert.equal(textAt(await game.screen(() => true, 1000, 'screen'), 22, 8, 8), 'Easy (1)');
           await typed(game.page, 'Digit1', '1', true);  // and with Shift: 1
           await game.screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
           await typed(game.page, 'KeyJ', 'k');
           await game.screen((s) => /ROOM/.test(s.rows[0]), 10 * kSecond, 'room 1');
           // The keyboard chosen, no key steers the worm up into the top wall; a joystick
           // that is not there would have steered it left.
           const oops = await game.screen((s) => s.rows.some((r) => r.includes('OOPS !')),
                                          20 * kSecond, 'OOPS');
           const head = oops.rows.findIndex((row) => row.includes('\u263A'));
           assert.equal(head + 1, 3, 'the head lies on the top wall');
           await finish(game);
         });
  });
}
