// The page's sound as it comes out of the tone renderer that runs on its audio thread, in
// headless Chromium: the samples themselves, not only the tones handed over.
// Headless Firefox finds no audio device on a machine without a sound server, and its audio
// context never runs there, so there are no samples to take.
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');
const {startServer, startBrowser, fontGlyphs, waitForScreen, textAt, openGame} =
    require('./glix_page.js');
const {kFastTickS, queuePitch, peakOf, loudSpan, risingCrossings, frequencyBetween, dropOut,
       largestStep} = require('./sound_analysis.js');

const kSecond = 1000;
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

async function finish(game) {
  assert.deepEqual(game.problems, [], 'the page console reports no problem');
  await game.page.close();
}

const hasText = (row, column, text) => (screen) => textAt(screen, row, column, text.length) === text;

// The page's renderer (tone_worklet.js and tones.wasm) driven as its audio thread drives it,
// block by block, by a game that keeps its queue 32 tones ahead on a clock that runs with the
// audio. Returns every sample made.
function renderInPage(tones, rate) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'tone_worklet.js';
    script.onerror = reject;
    script.onload = async () => {
      const bytes = await (await fetch('tones.wasm')).arrayBuffer();
      const renderer = new GlixTones(await WebAssembly.compile(bytes), rate, 512, 50);
      const kBlock = 128;
      const out = [];
      const block = new Float32Array(kBlock);
      let next = 0;
      let startNs = 1e6;
      for (let frame = 0; next < tones.length || out.length < frame + rate; frame += kBlock) {
        const nowNs = frame * 1e9 / rate;
        while (next < tones.length && startNs < nowNs + 32 * tones[next].lengthNs) {
          const {divisor, lengthFastTicks, lengthNs} = tones[next++];
          renderer.take({type: 'tone', divisor, lengthFastTicks, startNs, nowNs}, frame);
          startNs += lengthNs;
        }
        renderer.render(block, frame);
        out.push(...block);
        if (frame > 60 * rate) break;
      }
      resolve(out);
    };
    document.head.append(script);
  });
}

test('300 tones back to back come out joined, without a gap or a click, each at its pitch',
     async () => {
       const game = await openGame(chromium.browser, server.url);
       const rate = 48000;
       const pitches = [500, 392, 1000, 3000, 700];
       const tones = Array.from({length: 300}, (_, i) => {
         const hertz = pitches[i % pitches.length];
         // The queue's divisor, and its rounding up of the length to whole nanoseconds.
         return {hertz, divisor: Math.floor(1193182 / hertz), lengthFastTicks: 16,
                 lengthNs: Math.ceil(16 * kFastTickS * 1e9)};
       });
       const samples = await game.page.evaluate(renderInPage, tones, rate);
       const peak = peakOf(samples);
       assert.ok(peak > 0.05 && peak < 0.2, `a comfortable level (peak ${peak})`);
       const span = loudSpan(samples, peak / 2);
       const toneFrames = 16 * kFastTickS * rate;
       assert.ok(Math.abs(span.end - span.begin - 300 * toneFrames) < rate / 1000,
                 `all 300 tones last ${300 * toneFrames} frames (${span.end - span.begin})`);
       const gap = dropOut(samples, span, rate / 1000, 0.8 * peak);
       assert.equal(gap, null, `no gap (one at frame ${gap}, tone ${(gap - span.begin) / toneFrames})`);

       const crossings = risingCrossings(samples, span);
       const margin = 0.004 * rate;
       let edge = 0;
       tones.forEach(({hertz}, i) => {
         const from = span.begin + i * toneFrames;
         const measured = frequencyBetween(crossings, from + margin, from + toneFrames - margin,
                                           rate);
         assert.ok(Math.abs(measured / queuePitch(hertz) - 1) < 0.002,
                   `tone ${i}: ${measured} Hz for ${queuePitch(hertz)}`);
         edge = Math.max(edge, largestStep(samples, from + margin, from + toneFrames - margin));
       });
       // Where one tone gives way to the next, the wave steps hardly more than at its own
       // edges (a change of pitch bends the band-limited edge a little); a tone switched on
       // or off without a ramp steps twice as far.
       for (let i = 1; i < tones.length; ++i) {
         const join = span.begin + i * toneFrames;
         const step = largestStep(samples, join - margin, join + margin);
         assert.ok(step <= 1.5 * edge, `join ${i}: a step of ${step} against edges of ${edge}`);
       }
       await finish(game);
     });

test('the audio thread sleeps at a prompt, and the GET READY sweep wakes it at the queue\'s ' +
     'pitches, each tone right after the last', async () => {
  const game = await openGame(chromium.browser, server.url);
  const screen = (check, ms, what) => waitForScreen(game.page, glyphs, check, ms, what);
  await screen(hasText(22, 8, 'Easy (1)'), 5 * kSecond, 'skill prompt');
  await game.page.click('#canvas');  // a gesture starts the sound
  await game.page.waitForFunction(() => glixPage.sound.renderer !== 'not started',
                                  {timeout: 5000});
  assert.equal(await game.page.evaluate(() => glixPage.sound.renderer), 'AudioWorklet');
  // Nothing sounds at the prompt: the context is suspended, the audio thread makes nothing.
  await game.page.waitForFunction(() => glixPage.sound.asleep() &&
                                        glixPage.sound.state() === 'suspended', {timeout: 10000});
  await game.page.keyboard.press('1');
  await screen(hasText(13, 10, '(J)oystick'), 5 * kSecond, 'control prompt');
  const rate = await game.page.evaluate(() => glixPage.sound.sampleRate());
  const recorded = game.page.evaluate(
      (frames) => glixPage.sound.record(frames).then((samples) => Array.from(samples)), 5 * rate);
  await game.page.keyboard.press('k');
  const samples = await recorded;
  assert.equal(await game.page.evaluate(() => glixPage.sound.asleep()), false, 'awake');

  const sweep = Array.from({length: 45}, (_, i) => queuePitch(440 + 10 * i));
  const peak = peakOf(samples);
  const all = {begin: 0, end: samples.length};
  const crossings = risingCrossings(samples, all);
  // The sweep starts at the first rising edge of a stretch at 440 Hz.
  const toneFrames = 32 * kFastTickS * rate;
  const first = crossings.find((c) =>
    Math.abs(frequencyBetween(crossings, c, c + toneFrames * 0.8, rate) / sweep[0] - 1) < 0.002);
  assert.ok(first !== undefined, 'the sweep begins at 440 Hz');
  const span = {begin: Math.floor(first), end: Math.floor(first + 44.9 * toneFrames)};
  assert.equal(dropOut(samples, span, rate / 1000, 0.8 * peak), null, 'no gap in the sweep');
  const margin = 0.005 * rate;
  sweep.forEach((hertz, i) => {
    const from = first + i * toneFrames;
    const measured = frequencyBetween(crossings, from + margin, from + toneFrames - margin, rate);
    assert.ok(Math.abs(measured / hertz - 1) < 0.002, `tone ${i}: ${measured} Hz for ${hertz}`);
  });
  await finish(game);
});
