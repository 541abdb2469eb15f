// The page's sound: the tones the game hands over go to the window's tone renderer, which runs
// on the audio thread (tone_worklet.js and tones.wasm). Browsers allow sound only after a
// gesture, so the AudioContext starts with the first key. While nothing sounds for a while,
// or the game is paused, the context is suspended, so the audio thread sleeps.
'use strict';

function makeSound(changed) {
  // How far behind the game's clock the sound runs, in frames: room for a message to reach
  // the audio thread, or for one ScriptProcessor buffer.
  const kLeadFrames = 512;
  const kScriptFrames = 2048;
  const kSleepAfterMs = 1000;
  let context = null;
  let percent = 50;
  let post = null;  // hands a message to the renderer, once it runs
  const waiting = [];  // messages handed over before it runs
  let sleepTimer = null;
  let asleep = false;  // suspended because nothing sounds
  let pausedNow = false;
  let ran = false;  // the browser has let the context run

  function send(message) {
    if (post) post(message); else waiting.push(message);
  }

  // The renderer says whether anything is left to sound.
  function heard(message) {
    if (message.type === 'quiet') {
      clearTimeout(sleepTimer);
      sleepTimer = message.quiet ? setTimeout(sleep, kSleepAfterMs) : null;
    } else if (message.type === 'recorded') {
      recordingDone(message.samples);
    }
  }
  function sleep() {
    sleepTimer = null;
    if (context.state !== 'running') return;
    asleep = true;
    context.suspend();
  }
  // Only a context that has run may be resumed without a gesture; before that a key must
  // start it (start()).
  function wake() {
    clearTimeout(sleepTimer);
    sleepTimer = null;
    if (!context || pausedNow || context.state === 'running' || !ran) return;
    asleep = false;
    context.resume();
  }

  // A file of the renderer that does not come, or does not run, is named.
  async function loaded(name, work) {
    try {
      return await work();
    } catch (error) {
      throw new Error(`${name} did not load (${error.message || error})`);
    }
  }
  async function startRenderer() {
    const module = await loaded('tones.wasm', async () => {
      const response = await fetch('tones.wasm');
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      return WebAssembly.compile(await response.arrayBuffer());
    });
    let node;
    if (context.audioWorklet) {
      await loaded('tone_worklet.js', () => context.audioWorklet.addModule('tone_worklet.js'));
      node = new AudioWorkletNode(context, 'glix-tones', {
        numberOfInputs: 0, outputChannelCount: [1],
        processorOptions: {module, leadFrames: kLeadFrames, volume: percent},
      });
      node.port.onmessage = (event) => heard(event.data);
      post = (message) => node.port.postMessage(message);
    } else {
      // An insecure page has no AudioWorklet: the same renderer runs here instead.
      await loaded('tone_worklet.js', () => new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'tone_worklet.js';
        script.onload = resolve;
        script.onerror = () => reject(new Error('the script did not come'));
        document.head.append(script);
      }));
      const tones = new GlixTones(module, context.sampleRate, kScriptFrames, percent);
      tones.onQuiet = (quiet) => heard({type: 'quiet', quiet});
      node = context.createScriptProcessor(kScriptFrames, 0, 1);
      let frame = 0;
      node.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        tones.render(out, frame);
        frame += out.length;
      };
      post = (message) => {
        if (message.type === 'record') message.reply = recordingDone;
        tones.take(message, frame);
      };
    }
    node.connect(context.destination);
    sound.renderer = context.audioWorklet ? 'AudioWorklet' : 'ScriptProcessor';
    heard({type: 'quiet', quiet: true});  // as the renderer starts, until a tone reaches it
    for (const message of waiting.splice(0)) post(message);
  }

  let recordingDone = () => {};
  const sound = {
    started: false,
    renderer: 'not started',
    // The tones handed over, for tests: divisor, length in fast ticks and start on the game's
    // clock; the latest few thousand. The context's state and the level of the whole, likewise.
    handedOver: [],
    state: () => (context ? context.state : 'not started'),
    asleep: () => asleep,
    level: () => percent / 100,
    sampleRate: () => (context ? context.sampleRate : 0),
    // For tests: the next `frames` samples that the renderer makes.
    record(frames) {
      return new Promise((resolve) => {
        recordingDone = resolve;
        send({type: 'record', frames});
      });
    },
    start() {
      if (context) {
        if (context.state === 'suspended' && !pausedNow) {
          asleep = false;
          context.resume();
        }
        return;
      }
      context = new AudioContext();
      context.onstatechange = () => { if (context.state === 'running') ran = true; };
      sound.started = true;
      startRenderer().catch((error) => {
        // A game that cannot start has no sound to miss.
        if (!glixMessages.has('load')) glixMessages.problem('renderer', `no sound: ${error.message}.`);
      });
      changed();
    },
    setLevel(value) {
      percent = Math.round(value * 100);
      send({type: 'volume', percent});
    },
    play(divisor, lengthFastTicks, startNs, nowNs) {
      if (!context) return;
      keepLatest(sound.handedOver, {divisor, lengthFastTicks, startNs});
      send({type: 'tone', divisor, lengthFastTicks, startNs, nowNs});
      wake();
    },
    stopAll(nowNs) {
      if (context) send({type: 'stop', nowNs});
    },
    setPaused(paused, nowNs) {
      pausedNow = paused;
      if (!context) return;
      send({type: 'pause', paused, nowNs});
      if (paused) {
        clearTimeout(sleepTimer);
        context.suspend();
      } else {
        wake();
      }
    },
  };
  return sound;
}
