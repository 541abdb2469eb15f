// Measurements on the sound the page makes, as the native audio tests take them: where it is
// loud, at what pitch, and whether it drops out or clicks.
'use strict';

const kTimerHz = 1193182;
const kFastTickS = 2048 / kTimerHz;

// The pitch of a queued tone: the timer's input clock over the divisor the queue takes.
const queuePitch = (hertz) => kTimerHz / Math.floor(kTimerHz / hertz);

const peakOf = (samples) => samples.reduce((peak, s) => Math.max(peak, Math.abs(s)), 0);

// The frames from the first to just after the last sample above `threshold`, or null.
function loudSpan(samples, threshold) {
  const begin = samples.findIndex((s) => Math.abs(s) > threshold);
  if (begin < 0) return null;
  let end = samples.length;
  while (Math.abs(samples[end - 1]) <= threshold) --end;
  return {begin, end};
}

// Moments (in frames, interpolated) where the wave rises through zero.
function risingCrossings(samples, {begin, end}) {
  const crossings = [];
  for (let i = begin + 1; i < end; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      crossings.push(i - 1 + samples[i - 1] / (samples[i - 1] - samples[i]));
    }
  }
  return crossings;
}

// The mean frequency of the whole periods between frames `from` and `to`.
function frequencyBetween(crossings, from, to, rate) {
  const inside = crossings.filter((c) => c >= from && c <= to);
  if (inside.length < 2) return 0;
  return (inside.length - 1) * rate / (inside[inside.length - 1] - inside[0]);
}

// The first stretch of `window` frames inside `span` that never reaches `level`, or null.
function dropOut(samples, {begin, end}, window, level) {
  for (let start = begin; start + window <= end; start += window / 2) {
    let peak = 0;
    for (let i = start; i < start + window; ++i) peak = Math.max(peak, Math.abs(samples[i]));
    if (peak < level) return start;
  }
  return null;
}

// The largest step from one sample to the next between frames `from` and `to`.
function largestStep(samples, from, to) {
  let step = 0;
  for (let i = Math.max(1, Math.floor(from)); i < Math.min(samples.length, to); ++i) {
    step = Math.max(step, Math.abs(samples[i] - samples[i - 1]));
  }
  return step;
}

module.exports = {kTimerHz, kFastTickS, queuePitch, peakOf, loudSpan, risingCrossings,
                  frequencyBetween, dropOut, largestStep};
