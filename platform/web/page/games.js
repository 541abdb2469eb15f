// The page's kept games and replays: every game played here is recorded by the game itself
// (the same writer as the native program, into a file of the page's memory); this keeps the
// recordings in IndexedDB, lists them as "Your games", makes links and files of them, and
// hands the game a recording to replay from a #replay= link, ?replay=URL or a dropped file.
'use strict';

const glixGames = (() => {
  const query = new URLSearchParams(location.search);
  const hash = new URLSearchParams(location.hash.slice(1));

  // base64url without padding, and raw DEFLATE, as links carry recordings
  // (replay_asked.js reads them).
  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  async function transform(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream))
        .arrayBuffer());
  }
  async function linkFor(text) {
    const packed = await transform(new TextEncoder().encode(text),
                                   new CompressionStream('deflate-raw'));
    const page = new URL(location.href);
    page.hash = '';
    page.searchParams.delete('replay');
    return `${page.href}#replay=${toBase64Url(packed)}`;
  }

  // The banner above the game while a replay plays, or when one is refused.
  const banner = document.createElement('div');
  banner.id = 'replay-banner';
  banner.hidden = true;
  document.body.prepend(banner);

  function button(text, action, id) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = text;
    if (id) element.id = id;
    element.addEventListener('click', (event) => {
      action(event);
      element.blur();  // keys go to the game, not to the button
    });
    return element;
  }

  // `whole` is a message that needs no source before it.
  function showRefused(source, text, whole = false) {
    banner.hidden = false;
    banner.textContent = '';
    const message = document.createElement('span');
    message.id = 'replay-error';
    message.textContent = whole ? text : `${source}: ${text}`;
    banner.append(message, button('Play a game', leaveToPlay));
  }

  function showWaiting(text) {
    banner.hidden = false;
    banner.textContent = '';
    const message = document.createElement('span');
    message.id = 'replay-waiting';
    message.textContent = text;
    banner.append(message);
  }

  // Goes to `address`; one that differs only in its #replay= is loaded afresh too, since the
  // game reads its replay when the page starts.
  function go(address) {
    const target = new URL(address);
    const here = new URL(location.href);
    const hasHash = target.hash !== '';
    target.hash = here.hash = '';
    location.href = address;
    if (hasHash && target.href === here.href) location.reload();
  }

  function leaveToPlay() {
    const page = new URL(location.href);
    page.hash = '';
    page.searchParams.delete('replay');
    go(page.href);
  }

  // The speeds a replay is watched at, as the game has them.
  function speeds() {
    const out = Module._malloc(8 * 4);
    const count = Math.min(Module._glix_replay_speeds(out, 8), 8);
    const list = Array.from(Module.HEAP32.subarray(out >> 2, (out >> 2) + count));
    Module._free(out);
    return list;
  }
  let replaySpeed = null;  // the speed asked for in the link, once the game asks

  function showReplaying(source) {
    banner.hidden = false;
    banner.textContent = '';
    const what = document.createElement('span');
    what.id = 'replay-what';
    what.textContent = `A replay of ${source} is playing: your keys do nothing in it.`;
    const kSpeeds = speeds();
    const speedButtons = kSpeeds.map((speed) => button(`${speed}x`, () => setSpeed(speed),
                                                       `replay-speed-${speed}`));
    const sound = document.createElement('span');
    sound.id = 'replay-sound';
    const setSpeed = (speed) => {
      replaySpeed = speed;
      Module._glix_set_replay_speed(speed);
      speedButtons.forEach((b, i) => b.setAttribute('aria-pressed', String(kSpeeds[i] === speed)));
      // The tones keep the speaker's own pace, so above 1x they are left out.
      sound.textContent = speed === 1 ? '' : '(no sound above 1x)';
    };
    banner.append(what,
                  button('Pause', () => {
                    // The game's own Pause key, as if pressed.
                    dispatchEvent(new KeyboardEvent('keydown', {code: 'Pause', key: 'Pause'}));
                  }, 'replay-pause'),
                  ...speedButtons, sound,
                  button('Restart', () => location.reload(), 'replay-restart'),
                  button('Leave and play', leaveToPlay, 'replay-leave'));
    setSpeed(replaySpeed);
  }

  // IndexedDB: one record a program run, {id: its start in ms, text}.
  function database() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('glix', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('games', {keyPath: 'id'});
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  async function inStore(mode, work) {
    const db = await database();
    return new Promise((resolve, reject) => {
      const transaction = db.transaction('games', mode);
      const result = work(transaction.objectStore('games'));
      transaction.oncomplete = () => { db.close(); resolve(result.result); };
      transaction.onerror = () => { db.close(); reject(transaction.error); };
    });
  }
  const allGames = () => inStore('readonly', (store) => store.getAll());
  const putGame = (game) => inStore('readwrite', (store) => store.put(game));
  const deleteGame = (id) => inStore('readwrite', (store) => store.delete(id));

  // Why the game's reader refuses a recording of `bytes` unread, or null when it does not.
  function sizeRefused(bytes) {
    const out = Module._malloc(256);
    const length = Module._glix_recording_size_refused(bytes, out, 256);
    const text = new TextDecoder().decode(Module.HEAPU8.slice(out, out + length));
    Module._free(out);
    return length ? text : null;
  }

  // The game's own summary of a recording, as glix --games sums it up.
  function summarize(text) {
    const size = new TextEncoder().encode(text).length + 1;
    const textMemory = Module._malloc(size);
    const out = Module._malloc(6 * 8);
    Module.stringToUTF8(text, textMemory, size);
    const good = Module._glix_summarize(textMemory, out);
    const [games, score, room, skill, joystick, lengthMs] =
        Module.HEAPF64.subarray(out >> 3, (out >> 3) + 6);
    Module._free(textMemory);
    Module._free(out);
    return good ? {games, score, room, skill, joystick: joystick === 1, lengthMs} : null;
  }

  // How a game reads in the list, as glix --games shows it: skill, controls, score, room and
  // length.
  function rowOf(summary) {
    const values = summary && Module._malloc(6 * 8);
    if (values) {
      Module.HEAPF64.set([summary.games, summary.score, summary.room, summary.skill,
                          summary.joystick ? 1 : 0, summary.lengthMs], values >> 3);
    }
    const out = Module._malloc(256);
    const length = Module._glix_game_row(values || 0, out, 256);
    const text = new TextDecoder().decode(Module.HEAPU8.slice(out, out + length));
    Module._free(out);
    if (values) Module._free(values);
    return text.split('\t').slice(0, 5);
  }

  // The games that no longer stay, by the game's own rule, are removed.
  async function removeOldGames() {
    const games = (await allGames()).sort((a, b) => b.id - a.id);
    const scores = Module._malloc(Math.max(games.length, 1) * 8);
    const keep = Module._malloc(Math.max(games.length, 1));
    // A game kept before games were summed up at every save is summed up now.
    const summaries = games.map((game) => (game.summary === undefined ? summarize(game.text) :
                                                                        game.summary));
    Module.HEAPF64.set(summaries.map((summary) => (summary ? summary.score : NaN)), scores >> 3);
    Module._glix_games_to_keep(scores, games.length, keep);
    const stays = Module.HEAPU8.slice(keep, keep + games.length);
    Module._free(scores);
    Module._free(keep);
    for (const [i, game] of games.entries()) if (!stays[i]) await deleteGame(game.id);
  }

  // The game being recorded: read from the page's memory once a second and at the end.
  let recording = null;
  function saveRecording(final) {
    if (!recording) return Promise.resolve();
    let text;
    try {
      text = Module.FS.readFile(recording.path, {encoding: 'utf8'});
    } catch {
      return Promise.resolve();
    }
    if (text === recording.saved && !final) return Promise.resolve();
    recording.saved = text;
    // Summed up at every save, so that a game left in the middle keeps its place by score.
    return putGame({id: recording.id, text, summary: summarize(text)}).catch(() => {});
  }

  // The file a game is downloaded as, named as glix names the games it keeps.
  function fileName(id) {
    const out = Module._malloc(64);
    const length = Module._glix_kept_name(id, out, 64);
    const name = new TextDecoder().decode(Module.HEAPU8.slice(out, out + length));
    Module._free(out);
    return name;
  }

  function download(game) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([game.text], {type: 'text/plain'}));
    link.download = fileName(game.id);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // "Your games": the kept games, newest first, each to watch, download or link to.
  const panel = document.createElement('section');
  panel.id = 'games';
  panel.hidden = true;
  document.body.append(panel);

  async function showGames() {
    const games = (await allGames()).sort((a, b) => b.id - a.id);
    panel.textContent = '';
    const title = document.createElement('h2');
    title.textContent = 'Your games';
    panel.append(title);
    panel.append(glixKeeping.controls(showGames));
    const table = document.createElement('table');
    const headings = table.createTHead().insertRow();
    for (const heading of ['N', 'Date', 'Skill', 'Controls', 'Score', 'Room', 'Length', '']) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = heading;
      headings.append(cell);
    }
    const body = table.createTBody();
    for (const [number, game] of games.entries()) {
      const summary = game.summary === undefined ? summarize(game.text) : game.summary;
      const row = body.insertRow();
      row.className = 'game';
      const cells = [String(number + 1), new Date(game.id).toLocaleString(), ...rowOf(summary)];
      for (const text of cells) row.insertCell().textContent = text;
      const actions = row.insertCell();
      const linkBox = document.createElement('input');
      linkBox.readOnly = true;
      linkBox.className = 'link';
      linkBox.hidden = true;
      for (const extra of rowActions) actions.append(extra(game));
      actions.append(
          button('Watch', async () => go(await linkFor(game.text))),
          button('Download', () => download(game)),
          button('Copy link', async () => {
            linkBox.value = await linkFor(game.text);
            linkBox.hidden = false;
            linkBox.select();
            try { await navigator.clipboard.writeText(linkBox.value); } catch {}
          }), linkBox);
    }
    if (!games.length) panel.append('No game is kept yet.');
    panel.append(table);
    panel.hidden = false;
    gamesButton.setAttribute('aria-expanded', 'true');
  }

  // The bar's button (in the page's markup, so that the layouts place it with the rest).
  const gamesButton = document.getElementById('your-games');
  gamesButton.addEventListener('click', () => {
    if (panel.hidden) {
      showGames();
    } else {
      panel.hidden = true;
      gamesButton.setAttribute('aria-expanded', 'false');
    }
    gamesButton.blur();  // keys go to the game, not to the button
  });

  // A .glixrec file dropped on the page plays: through a link, so that restarting it works.
  addEventListener('dragover', (event) => event.preventDefault());
  addEventListener('drop', async (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (!file) return;
    // Held to the game's own limit before a byte of it is read.
    const refused = await glixPage.ready.then(() => sizeRefused(file.size));
    if (refused) {
      showRefused(file.name, refused);
      return;
    }
    sessionStorage.setItem('glix-replay-source', file.name);
    go(await linkFor(await file.text()));
  });

  // Buttons that other scripts add to each kept game's row (board.js: Post to the board).
  const rowActions = [];

  let asked = null;  // what the game was asked to replay, once it asks
  let askedBytes = null;
  return {
    toBase64Url, linkFor, allGames, putGame, deleteGame, removeOldGames, rowOf, button,
    download, summarize, sizeRefused,
    addRowAction(make) { rowActions.push(make); },
    // The recording of the game being played, as far as it goes; null while none is.
    currentText() {
      try {
        if (!recording) return null;
        Module._glix_write_out_recording();
        return Module.FS.readFile(recording.path, {encoding: 'utf8'});
      } catch {
        return null;
      }
    },
    // The game's calls.
    async replaySize() {
      asked = glixReplayAsked(Module._glix_largest_recording_bytes(), showWaiting);
      const replay = await asked;
      if (!replay) return -1;
      if (replay.problem) {
        showRefused(replay.source, replay.problem, replay.whole);
        return -2;
      }
      askedBytes = replay.bytes;
      return askedBytes.length;
    },
    copyReplay(heap, at) { heap.set(askedBytes, at); },
    speedAsked() {
      const asked = Number(hash.get('speed'));
      replaySpeed = speeds().includes(asked) ? asked : 1;
      return replaySpeed;
    },
    // Line 0 is the whole file's.
    replayRefused(line, message) {
      asked.then((replay) => showRefused(replay.source, line ? `line ${line}: ${message}` : message));
    },
    replayStarting() {
      let replay = null;
      asked.then((known) => {
        replay = known;
        showReplaying(known.source);
      });
      // The page's own words at the end are for a game played.
      const programEnded = glixPage.programEnded;
      glixPage.programEnded = (message) => {
        programEnded(message);
        if (!message) {
          document.getElementById('status').textContent =
              'The replay has ended: Restart watches it again, Leave and play plays.';
          const what = document.getElementById('replay-what');
          if (what && replay) what.textContent = `The replay of ${replay.source} has ended.`;
        }
      };
    },
    recordingStarted(path) {
      // Games left in the middle, in this page or an earlier one, are pruned here too.
      removeOldGames().catch(() => {});
      recording = {path, id: Date.now(), saved: null};
      setInterval(() => saveRecording(false), 1000);
      addEventListener('pagehide', () => saveRecording(false));
    },
    recordingFinished() {
      glixKeeping.askToKeep();
      saveRecording(true).then(removeOldGames).then(showGames).catch(() => {});
    },
  };
})();
