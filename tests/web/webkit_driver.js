// WebKit, the engine of Safari on phones, through WebKitGTK's WebDriver (webkit2gtk-driver):
// its MiniBrowser on a virtual X display of its own (Xvfb -displayfd, a free display), driven
// over W3C WebDriver. Only what the WebKit tests use: a page opened, scripts run in it, keys
// pressed as a keyboard presses them, elements clicked.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {spawn} = require('node:child_process');

const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const kDriver = '/usr/bin/WebKitWebDriver';

// W3C WebDriver's codes for the keys that type no character.
const kKeys = {Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', ArrowLeft: '\uE012',
               ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Space: ' '};

const available = () => fs.existsSync(kDriver) && fs.existsSync(kMiniBrowser);

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function request(port, method, where, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? null : Buffer.from(JSON.stringify(body));
    const headers = data ? {'Content-Type': 'application/json', 'Content-Length': data.length} : {};
    const call = http.request({host: '127.0.0.1', port, method, path: where, headers}, (answer) => {
      let text = '';
      answer.on('data', (chunk) => { text += chunk; });
      answer.on('end', () => {
        let parsed;
        try {
          parsed = JSON.parse(text);
        } catch {
          reject(new Error(`WebDriver answered ${answer.statusCode}: ${text}`));
          return;
        }
        if (parsed.value && parsed.value.error) {
          reject(new Error(`WebDriver ${method} ${where}: ${parsed.value.error}: ${parsed.value.message}`));
        } else {
          resolve(parsed.value);
        }
      });
    });
    call.on('error', reject);
    if (data) call.write(data);
    call.end();
  });
}

// A display of its own, which Xvfb picks and names on the descriptor given it.
function startDisplay() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glix-webkit-'));
  const named = path.join(folder, 'display');
  const out = fs.openSync(named, 'w');
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                     {stdio: ['ignore', 'ignore', 'ignore', out]});
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const look = () => {
      const text = fs.readFileSync(named, 'utf8').trim();
      if (text) {
        fs.closeSync(out);
        resolve({display: `:${text}`, stop: () => { xvfb.kill(); fs.rmSync(folder, {recursive: true, force: true}); }});
      } else if (Date.now() - started > 10000) {
        xvfb.kill();
        reject(new Error('Xvfb did not start'));
      } else {
        setTimeout(look, 50);
      }
    };
    look();
  });
}

async function startWebKit() {
  const screen = await startDisplay();
  let driver = null;
  let port = 0;
  // The driver is given a free port; one taken in the meantime by another program is tried
  // again with another.
  for (let attempt = 0; attempt < 5 && !driver; ++attempt) {
    port = await freePort();
    const started = spawn(kDriver, [`--port=${port}`], {stdio: 'ignore',
                                                        env: {...process.env, DISPLAY: screen.display}});
    for (let i = 0; i < 100; ++i) {
      try {
        await request(port, 'GET', '/status');
        driver = started;
        break;
      } catch {
        if (started.exitCode !== null) break;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    if (!driver) started.kill();
  }
  if (!driver) {
    screen.stop();
    throw new Error('WebKitWebDriver did not start');
  }
  const session = await request(port, 'POST', '/session', {capabilities: {alwaysMatch: {
    'webkitgtk:browserOptions': {binary: kMiniBrowser, args: ['--automation']}}}});
  const base = `/session/${session.sessionId}`;
  const call = (method, where, body) => request(port, method, `${base}${where}`, body);

  const page = {
    goto: (url) => call('POST', '/url', {url}),
    // `script` is a function's source and `args` its arguments, as puppeteer's evaluate.
    evaluate: (script, ...args) => call('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
               Promise.resolve((${script})(...Array.from(arguments).slice(0, -1)))
                   .then((value) => done({value}), (error) => done({error: String(error)}));`,
      args}).then((result) => {
      if (result && result.error) throw new Error(result.error);
      return result ? result.value : undefined;
    }),
    async waitFor(script, what, timeoutMs = 10000, ...args) {
      const until = Date.now() + timeoutMs;
      for (;;) {
        const value = await page.evaluate(script, ...args);
        if (value) return value;
        if (Date.now() > until) throw new Error(`WebKit: waited in vain for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
    async press(key) {
      const value = kKeys[key] || key;
      await call('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions: [
        {type: 'keyDown', value}, {type: 'keyUp', value}]}]});
    },
    async click(selector) {
      const element = await call('POST', '/element', {using: 'css selector', value: selector});
      const id = element['element-6066-11e4-a52e-4f735466cecf'];
      await call('POST', `/element/${id}/click`, {});
    },
  };
  return {
    page,
    async close() {
      await call('DELETE', '').catch(() => {});
      driver.kill();
      screen.stop();
    },
  };
}

module.exports = {available, startWebKit};
