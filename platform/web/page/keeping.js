// The kept games beyond the browser's own storage: the browser is asked to keep them (where
// it can be asked), and they can all be downloaded at once as files and brought back from
// such files, so that a browser that clears its storage loses nothing the player saved.
'use strict';

const glixKeeping = (() => {
  // Asked once a game is kept, not when the page opens: some browsers ask the player, and a
  // question before anything was played would be out of place. Some engines have no such call.
  let asked = false;
  function askToKeep() {
    if (asked) return;
    asked = true;
    if (navigator.storage && typeof navigator.storage.persist === 'function') {
      navigator.storage.persist().catch(() => {});
    }
  }

  // A file's start time from its name, as the page and the native program name them
  // (glix-20270101T120000Z.glixrec); otherwise the file's own time.
  function startOf(file) {
    const match = /glix-(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z/.exec(file.name);
    if (!match) return file.lastModified || Date.now();
    const [, year, month, day, hour, minute, second] = match.map(Number);
    return Date.UTC(year, month - 1, day, hour, minute, second);
  }

  async function downloadAll() {
    const games = await glixGames.allGames();
    for (const game of games) {
      glixGames.download(game);
      // One at a time: browsers drop downloads started in the same moment.
      await new Promise((resolve) => setTimeout(resolve, 300));
    }
  }

  // Each file that the game takes for one of its recordings comes back as a kept game; the
  // others are named in the list's message.
  async function bringBack(files, told) {
    const refused = [];
    let taken = 0;
    const kept = new Set((await glixGames.allGames()).map((game) => game.id));
    for (const file of files) {
      // Held to the reader's limit before a byte of it is read.
      if (glixGames.sizeRefused(file.size)) {
        refused.push(file.name);
        continue;
      }
      const text = await file.text();
      const summary = glixGames.summarize(text);
      if (!summary) {
        refused.push(file.name);
        continue;
      }
      let id = startOf(file);
      while (kept.has(id)) ++id;  // two files of one second stay two games
      kept.add(id);
      await glixGames.putGame({id, text, summary});
      ++taken;
    }
    told(`${taken} ${taken === 1 ? 'game' : 'games'} brought back` +
         (refused.length ? `; not recordings of this game: ${refused.join(', ')}` : '.'));
  }

  // The buttons of "Your games"; `refresh` shows the list again.
  function controls(refresh) {
    const box = document.createElement('p');
    const said = document.createElement('span');
    said.setAttribute('role', 'status');
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.multiple = true;
    picker.accept = '.glixrec,text/plain';
    picker.hidden = true;
    picker.addEventListener('change', async () => {
      await bringBack(Array.from(picker.files), (text) => { said.textContent = text; });
      const told = said.textContent;
      await refresh();
      document.getElementById('games-said').textContent = told;
    });
    const make = (label, id, action) => {
      const element = document.createElement('button');
      element.type = 'button';
      element.id = id;
      element.textContent = label;
      element.addEventListener('click', action);
      return element;
    };
    said.id = 'games-said';
    box.append(make('Download all', 'games-download-all', downloadAll), ' ',
               make('Bring back from files', 'games-bring-back', () => picker.click()), ' ',
               picker, said);
    return box;
  }

  return {askToKeep, controls};
})();
