// The WebAssembly build prints numbers and draws random numbers exactly as this machine does.
// The numbers come from the WebAssembly module alone, the same in every engine, so one runs it.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const path = require('node:path');
const {test} = require('node:test');

const root = path.resolve(__dirname, '../..');

test('numbers and random draws are the same in WebAssembly as here', () => {
  const run = (command, args) => execFileSync(command, args, {maxBuffer: 64 << 20}).toString();
  const here = run(path.join(root, 'build/test/tests/number_dump'), []);
  const wasm = run(process.execPath, [path.join(root, 'build/web/checks/number_dump.js')]);
  const hereLines = here.split('\n');
  const wasmLines = wasm.split('\n');
  assert.ok(hereLines.length > 60000, 'a sweep over every exponent');
  const first = hereLines.findIndex((line, i) => line !== wasmLines[i]);
  assert.equal(first, -1, `line ${first}: here "${hereLines[first]}", WebAssembly "${wasmLines[first]}"`);
  assert.equal(wasmLines.length, hereLines.length);
});
