// The board of proven games, where the site is served by glix-server: its lists (one per
// skill and controls), each game to watch in the page or to share by its own link, and Post
// to the board from Your games and from the end screen. The name is asked once and kept, with
// the key the board hands back for it, in this browser's storage. A site without the board's
// API (any static host) shows none of it.
'use strict';

const glixBoard = (() => {
  const kLists = [['easy', 'keyboard'], ['easy', 'joystick'],
                  ['difficult', 'keyboard'], ['difficult', 'joystick']];
  const api = (path) => new URL(`api/${path}`, location.href);
  const boardButton = document.getElementById('board-button');
  const endButton = document.getElementById('board-post-end');
  const panel = document.createElement('section');
  panel.id = 'board';
  panel.hidden = true;
  panel.setAttribute('aria-label', 'Board');
  document.body.append(panel);
  const said = document.createElement('p');
  said.id = 'board-said';
  said.setAttribute('role', 'status');

  const watchAddress = (id) => {
    const page = new URL(location.href);
    page.hash = '';
    page.search = `?replay=api/games/${id}`;
    return page.href;
  };
  const lengthText = (seconds) =>
    `${Math.floor(seconds / 60)}:${String(Math.floor(seconds) % 60).padStart(2, '0')}`;

  async function fetchList(skill, controls) {
    const response = await fetch(api(`board?skill=${skill}&controls=${controls}`));
    const body = await response.json();
    if (!response.ok || !Array.isArray(body.entries)) throw new Error(body.error || response.status);
    return body.entries;
  }

  async function showBoard() {
    const lists = await Promise.all(kLists.map(([skill, controls]) =>
      fetchList(skill, controls).catch(() => null)));
    panel.textContent = '';
    const title = document.createElement('h2');
    title.textContent = 'Board';
    panel.append(title, said);
    for (const [index, [skill, controls]] of kLists.entries()) {
      const heading = document.createElement('h3');
      heading.textContent = `${skill[0].toUpperCase()}${skill.slice(1)}, by the ${controls}`;
      panel.append(heading);
      const entries = lists[index];
      if (!entries || !entries.length) {
        panel.append(entries ? 'No games yet.' : 'The board did not answer.');
        continue;
      }
      const table = document.createElement('table');
      table.className = `board-list board-${skill}-${controls}`;
      for (const entry of entries) {
        const row = table.insertRow();
        row.className = 'board-entry';
        row.dataset.id = entry.id;
        for (const text of [String(entry.place), entry.name, String(entry.score),
                            entry.room > 11 ? 'home' : `room ${entry.room}`,
                            lengthText(entry.length), String(entry.date).slice(0, 10)]) {
          row.insertCell().textContent = text;
        }
        const share = document.createElement('a');
        share.href = watchAddress(entry.id);
        share.textContent = 'Link';
        share.className = 'board-link';
        row.insertCell().append(
            glixGames.button('Watch', () => { location.href = watchAddress(entry.id); }), share);
      }
      panel.append(table);
    }
    panel.hidden = false;
    boardButton.setAttribute('aria-expanded', 'true');
  }

  // The name, asked once in a small form of the board's own, then kept.
  function askName() {
    const known = localStorage.getItem('glix-board-name');
    if (known) return Promise.resolve(known);
    return new Promise((resolve) => {
      const form = document.createElement('form');
      form.id = 'board-name-form';
      const input = document.createElement('input');
      input.id = 'board-name';
      input.maxLength = 16;
      input.required = true;
      input.setAttribute('aria-label', 'Your name on the board');
      input.type = 'text';  // the page gives its keys to the field, not to the game
      const label = document.createElement('label');
      label.append('Your name on the board (letters, digits, blanks, - _ .): ', input);
      const ok = document.createElement('button');
      ok.type = 'submit';
      ok.textContent = 'Post';
      form.append(label, ok);
      form.addEventListener('submit', (event) => {
        event.preventDefault();
        const name = input.value.trim();
        if (!name) return;
        localStorage.setItem('glix-board-name', name);
        form.remove();
        resolve(name);
      });
      panel.hidden = false;
      panel.prepend(form);
      input.focus();
    });
  }

  async function post(text) {
    if (!text) return;
    const name = await askName();
    const keyName = `glix-board-key:${name.toLowerCase()}`;
    const headers = {'Content-Type': 'text/plain; charset=utf-8'};
    const key = localStorage.getItem(keyName);
    if (key) headers['X-Glix-Key'] = key;
    let message;
    try {
      const response = await fetch(api(`games?name=${encodeURIComponent(name)}`),
                                   {method: 'POST', headers, body: text});
      const body = await response.json();
      if (!response.ok) {
        message = `The board refused the game: ${body.error || response.status}`;
      } else {
        if (body.key) localStorage.setItem(keyName, body.key);
        message = `${response.status === 201 ? 'Posted' : 'Already on the board'}: ` +
                  `${body.name}, ${body.score} points, place ${body.place}.`;
      }
    } catch (error) {
      message = `The board cannot be reached (${error.message || error}).`;
    }
    await showBoard();
    said.textContent = message;
  }

  function watchEndScreen() {
    const replaying = () => !document.getElementById('replay-banner').hidden;
    addEventListener('glix-screen', () => {
      if (!Module.calledRun) return;
      // 3: the end screen asks for Space or Q (the module reads its own prompt).
      const atEnd = Module._glix_keys_asked() === 3 && !replaying();
      if (atEnd === endButton.hidden) endButton.hidden = !atEnd;
    });
    endButton.addEventListener('click', () => {
      endButton.blur();
      post(glixGames.currentText());
    });
  }

  // The board is there when the site's own server says so (glix-server marks every file it
  // serves) and its API answers with a list; otherwise nothing shows, and nothing was asked
  // of a server that has no board. A HEAD goes past the service worker to the server.
  fetch(new URL('./', location.href), {method: 'HEAD', cache: 'no-store'}).then((response) => {
    if (!response.ok || !response.headers.get('X-Glix-Board')) throw new Error('no board');
    return fetchList('easy', 'keyboard');
  }).then(() => {
    boardButton.hidden = false;
    boardButton.addEventListener('click', () => {
      if (panel.hidden) {
        showBoard();
      } else {
        panel.hidden = true;
        boardButton.setAttribute('aria-expanded', 'false');
      }
      boardButton.blur();  // keys go to the game, not to the button
    });
    glixGames.addRowAction((game) => glixGames.button('Post to the board', () => post(game.text)));
    watchEndScreen();
  }).catch(() => {});

  return {showBoard, post};
})();
