// What the page tests share: a local web server over the site (build/site, which
// `scripts/web --build` writes), headless Chromium or Firefox, and the screen read back from
// the canvas, cell by cell, through the same console font.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {spawn} = require('node:child_process');
const zlib = require('node:zlib');
const {after, before} = require('node:test');
const puppeteer = require('puppeteer-core');

const kSite = path.resolve(__dirname, '../../build/site');

// The browsers the tests run in (GLIX_BROWSERS=chromium,firefox picks).
const kEngines = (process.env.GLIX_BROWSERS || 'chromium,firefox').split(',').filter(Boolean);

// The PC's text colours, written out here apart from the game's own table.
const kPalette = [
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
];

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.gz': 'application/gzip',
};

// A static server over the site on a free port, as a plain web server serves it: no
// compression, no headers of its own. `sent` counts the bytes of each answer by path;
// `stop` ends it and every connection, as a network that goes away. Its `rules` make a path
// `missing` (404), `dropped` (the connection cut: a failed fetch), `replaced` by a function
// of its bytes, `slowed` (sent in eight parts a fifth of a second apart), `added` (bytes
// served at a path the site does not have, so that a test's files stay out of the site),
// `hung` (never answered) or `trickled` (bytes served one a second).
function startServer() {
  return new Promise((resolve, reject) => {
    const sent = {};
    const sockets = new Set();
    const rules = {missing: new Set(), dropped: new Set(), replaced: new Map(), slowed: new Set(),
                   added: new Map(), hung: new Set(), trickled: new Map()};
    const server = http.createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      if (rules.dropped.has(name)) {
        request.socket.destroy();
        return;
      }
      if (rules.hung.has(name)) return;
      if (rules.trickled.has(name)) {
        const bytes = Buffer.from(rules.trickled.get(name));
        response.writeHead(200, {'Content-Type': 'application/octet-stream',
                                 'Content-Length': bytes.length});
        const sendByte = (at) => {
          if (response.destroyed) return;
          if (at >= bytes.length) {
            response.end();
            return;
          }
          response.write(bytes.subarray(at, at + 1));
          setTimeout(() => sendByte(at + 1), 1000);
        };
        sendByte(0);
        return;
      }
      if (rules.missing.has(name)) {
        response.writeHead(404).end('not found');
        return;
      }
      if (rules.added.has(name)) {
        const bytes = Buffer.from(rules.added.get(name));
        response.writeHead(200, {'Content-Type': 'application/octet-stream',
                                 'Content-Length': bytes.length}).end(bytes);
        return;
      }
      const file = path.join(kSite, name.endsWith('/') ? `${name}index.html` : name);
      if (!file.startsWith(kSite + path.sep) || !fs.existsSync(file) ||
          !fs.statSync(file).isFile()) {
        response.writeHead(404).end('not found');
        return;
      }
      const replace = rules.replaced.get(name);
      const bytes = replace ? Buffer.from(replace(fs.readFileSync(file))) : fs.readFileSync(file);
      // A file asked for again comes as "not modified" while it is the same, as from
      // python3 -m http.server.
      const modified = replace ? new Date() : fs.statSync(file).mtime;
      modified.setMilliseconds(0);
      const since = Date.parse(request.headers['if-modified-since'] || '');
      if (!replace && since >= modified.getTime()) {
        response.writeHead(304).end();
        return;
      }
      sent[name] = (sent[name] || 0) + bytes.length;
      response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                               'Content-Length': bytes.length, 'Last-Modified': modified.toUTCString()});
      if (!rules.slowed.has(name)) {
        response.end(bytes);
        return;
      }
      const part = Math.ceil(bytes.length / 8);
      const sendPart = (at) => {
        if (at >= bytes.length) {
          response.end();
          return;
        }
        response.write(bytes.subarray(at, at + part));
        setTimeout(() => sendPart(at + part), 200);
      };
      sendPart(0);
    });
    server.on('connection', (socket) => {
      sockets.add(socket);
      socket.on('close', () => sockets.delete(socket));
    });
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`, sent, rules,
      stop: () => {
        server.close();
        for (const socket of sockets) socket.destroy();
      },
    }));
  });
}

// Headless Chromium, or Firefox ESR over WebDriver BiDi.
async function startBrowser(engine = 'chromium') {
  if (engine === 'firefox') {
    const browser = await puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
                                            headless: true, protocol: 'webDriverBiDi'});
    return {engine, browser, close: () => browser.close()};
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glix-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                          args});
  return {engine, browser, close: async () => {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }};
}

// The glyphs of the font the page shows, as each one's 16 rows of 8 bits joined in a string,
// mapped to the character the font's table gives it.
function fontGlyphs() {
  const bytes = zlib.gunzipSync(fs.readFileSync(path.join(kSite, 'default8x16.psf.gz')));
  if (bytes[0] !== 0x36 || bytes[1] !== 0x04) throw new Error('not a PSF1 font');
  const height = bytes[3];
  const count = bytes[2] & 1 ? 512 : 256;
  const glyphs = {};
  let offset = 4 + count * height;
  for (let glyph = 0; glyph < count; ++glyph) {
    const key = Array.from(bytes.subarray(4 + glyph * height, 4 + (glyph + 1) * height)).join(',');
    let first = null;
    for (;;) {
      const code = bytes.readUInt16LE(offset);
      offset += 2;
      if (code === 0xFFFF) break;
      if (code !== 0xFFFE && first === null) first = code;
    }
    // A bitmap two glyphs share reads as the first; ASCII wins over the rest.
    if (first !== null && (!(key in glyphs) || first < 128)) {
      glyphs[key] = String.fromCodePoint(first);
    }
  }
  return glyphs;
}

// The 40x25 screen as the canvas shows it: each row's text, and each cell's foreground and
// background as palette indices (-1 where a colour is not one of the sixteen).
async function readScreen(page, glyphs) {
  return page.evaluate((glyphs, palette) => {
    // Read through a copy of the test's own, so that the page's canvas is drawn as it is.
    const canvas = document.getElementById('canvas');
    if (!window.testReadback) {
      window.testReadback = document.createElement('canvas').getContext('2d',
                                                                         {willReadFrequently: true});
    }
    const copy = window.testReadback;
    copy.canvas.width = canvas.width;
    copy.canvas.height = canvas.height;
    copy.drawImage(canvas, 0, 0);
    const data = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    const colourAt = (x, y) => {
      const i = (y * canvas.width + x) * 4;
      return data[i] << 16 | data[i + 1] << 8 | data[i + 2];
    };
    // A canvas enlarged by whole numbers before it is blended down holds whole cells.
    const cellWidth = canvas.width / 40;
    const cellHeight = canvas.height / 25;
    const rows = [];
    const colours = [];
    for (let row = 0; row < 25; ++row) {
      let text = '';
      const line = [];
      for (let column = 0; column < 40; ++column) {
        const x0 = column * cellWidth;
        const y0 = row * cellHeight;
        const background = colourAt(x0 + Math.floor(15.5 * cellWidth / 16),
                                    y0 + Math.floor(0.5 * cellHeight / 16));
        let foreground = background;
        const bits = [];
        for (let y = 0; y < 16; ++y) {
          let byte = 0;
          for (let x = 0; x < 8; ++x) {
            const colour = colourAt(x0 + Math.floor((2 * x + 0.5) * cellWidth / 16),
                                    y0 + Math.floor((y + 0.5) * cellHeight / 16));
            if (colour !== background) foreground = colour;
            byte = byte << 1 | (colour !== background ? 1 : 0);
          }
          bits.push(byte);
        }
        let character = glyphs[bits.join(',')];
        let fg = foreground;
        let bg = background;
        if (character === undefined) {
          // The colour taken for the background may be the glyph's own.
          character = glyphs[bits.map((b) => b ^ 0xFF).join(',')];
          [fg, bg] = [background, foreground];
        }
        text += character === undefined ? '?' : character;
        line.push({fg: palette.indexOf(fg), bg: palette.indexOf(bg)});
      }
      rows.push(text);
      colours.push(line);
    }
    return {rows, colours};
  }, glyphs, kPalette);
}

// Polls the screen until `test(screen)` holds; fails with the last screen after `timeoutMs`.
async function waitForScreen(page, glyphs, test, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  let screen = null;
  while (Date.now() < until) {
    screen = await readScreen(page, glyphs);
    if (test(screen)) return screen;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no ${what} within ${timeoutMs} ms; the screen:\n${screen.rows.join('\n')}`);
}

// The text at a 1-based row and column, as the game places it.
function textAt(screen, row, column, length) {
  return screen.rows[row - 1].substr(column - 1, length);
}

// Opens the game in a fresh page of a context of its own (its own storage and service
// worker), and collects what its console says is wrong. `viewport` defaults to room for the
// picture at one pixel a pixel: what the canvas shows is the picture itself.
async function openGame(browser, url, {query = '', beforeLoad = null, beforeLoadArgument,
                                       viewport = {width: 700, height: 480}, context = null,
                                       beforeGoto = null} = {}) {
  const ownContext = context === null;
  const inContext = context || await browser.createBrowserContext();
  const page = await inContext.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad, beforeLoadArgument);
  if (beforeGoto) await beforeGoto(page);
  await page.goto(url + query, {waitUntil: 'load'});
  // A context of its own closes with its pages.
  const close = () => (ownContext ? inContext.close() : page.close());
  return {page, problems, context: inContext, close};
}

// glix-server serving the site and its board over a new SQLite file in `folder`, on a free
// loopback port; resolves once it says where.
function startBoardServer(folder) {
  const binary = path.resolve(__dirname, '../../build/test/server/glix-server');
  return new Promise((resolve, reject) => {
    const server = spawn(binary, ['--port', '0', '--site', kSite, '--database',
                                  path.join(folder, 'board.sqlite')],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    let said = '';
    server.stdout.on('data', (data) => {
      said += data;
      const match = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (match) resolve({url: match[0], stop: () => server.kill('SIGTERM')});
    });
    server.on('exit', (code) => reject(new Error(`glix-server ended (${code}): ${said}`)));
  });
}

// A suite's server and browser: started before its tests and stopped after them (`prepare`
// may add the server's rules first). `open` opens a game whose `screen(check, timeoutMs,
// what)` waits for the picture, read at one pixel a pixel, to pass a check.
function gameSession(engine, glyphs, prepare = () => {}) {
  const session = {server: null, browser: null};
  before(async () => {
    session.server = await startServer();
    prepare(session.server);
    session.browser = await startBrowser(engine);
  });
  after(async () => {
    await session.browser?.close();
    session.server?.stop();
  });
  session.open = async (options) => {
    const game = await openGame(session.browser.browser, session.server.url, options);
    return {...game, screen: (check, timeoutMs, what) =>
      waitForScreen(game.page, glyphs, check, timeoutMs, what)};
  };
  return session;
}

module.exports = {kEngines, kPalette, kSite, startServer, startBoardServer, startBrowser, fontGlyphs,
                  readScreen, waitForScreen, textAt, openGame, gameSession};
