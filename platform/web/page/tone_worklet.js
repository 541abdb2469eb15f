// The page's speaker: the window's tone renderer (tones.wasm, built from platform/audio) run on
// the audio thread as an AudioWorklet, or by a ScriptProcessor on the page where no worklet
// can run. The game hands over each tone with the reading of its clock; the renderer joins
// tones that follow each other sample for sample and places the rest by that clock.
'use strict';

// One renderer and the game's clock as the audio frames carry it on.
class GlixTones {
  // `leadFrames` is how far behind the game's clock the sound runs, so that a tone handed
  // over now arrives before its first sample is made.
  constructor(module, rate, leadFrames, volume) {
    this.wasm = new WebAssembly.Instance(module, {}).exports;
    this.wasm._initialize();
    this.wasm.tones_start(rate, leadFrames, volume);
    this.rate = rate;
    this.clock = {ns: 0, frame: 0, paused: false};  // the game's clock at an audio frame
    this.quiet = true;  // nothing waits or sounds, or all stands: no sample needs making
    this.onQuiet = () => {};
    this.recording = null;  // for tests: the next samples made, and where they go
  }

  // The game's clock at audio frame `frame`: it runs with the audio from its latest reading.
  nowNs(frame) {
    if (this.clock.paused) return this.clock.ns;
    return this.clock.ns + (frame - this.clock.frame) * 1e9 / this.rate;
  }

  // A message from the game: a tone, a stop, a pause or the volume; `frame` is the audio
  // frame now.
  take(message, frame) {
    if (message.nowNs !== undefined) {
      this.clock = {ns: message.nowNs, frame, paused: this.clock.paused};
    }
    switch (message.type) {
      case 'tone':
        this.wasm.tones_play(message.divisor, message.lengthFastTicks, message.startNs);
        this.setQuiet(false);
        break;
      case 'stop':
        this.wasm.tones_stop();
        this.setQuiet(false);  // the sound dies away in a few samples
        break;
      case 'pause':
        this.clock.paused = message.paused;
        this.wasm.tones_set_paused(message.paused ? 1 : 0);
        if (!message.paused) this.setQuiet(false);  // what waited goes on
        break;
      case 'volume':
        this.wasm.tones_set_volume(message.percent, 0);
        break;
      case 'record':
        this.recording = {samples: new Float32Array(message.frames), done: 0, reply: message.reply};
        break;
    }
  }

  // Fills `out` with the next samples. While all is quiet the renderer is not even asked.
  render(out, frame) {
    if (this.quiet) {
      out.fill(0);
    } else {
      const at = this.wasm.tones_render(out.length, this.nowNs(frame));
      out.set(new Float32Array(this.wasm.memory.buffer, at, out.length));
      // Paused, the renderer stands still: it need not be asked until the game goes on.
      this.setQuiet(this.wasm.tones_quiet() !== 0 || this.clock.paused);
    }
    if (this.recording) this.record(out);
  }

  setQuiet(quiet) {
    if (quiet === this.quiet) return;
    this.quiet = quiet;
    this.onQuiet(quiet);
  }

  record(out) {
    const recording = this.recording;
    const count = Math.min(out.length, recording.samples.length - recording.done);
    recording.samples.set(out.subarray(0, count), recording.done);
    recording.done += count;
    if (recording.done === recording.samples.length) {
      this.recording = null;
      recording.reply(recording.samples);
    }
  }
}

if (typeof registerProcessor === 'function') {
  registerProcessor('glix-tones', class extends AudioWorkletProcessor {
    constructor(options) {
      super();
      const {module, leadFrames, volume} = options.processorOptions;
      this.tones = new GlixTones(module, sampleRate, leadFrames, volume);
      this.tones.onQuiet = (quiet) => this.port.postMessage({type: 'quiet', quiet});
      this.port.onmessage = (event) => {
        const message = event.data;
        if (message.type === 'record') {
          message.reply = (samples) => this.port.postMessage({type: 'recorded', samples},
                                                             [samples.buffer]);
        }
        this.tones.take(message, currentFrame);
      };
    }

    process(inputs, outputs) {
      this.tones.render(outputs[0][0], currentFrame);
      return true;
    }
  });
}
