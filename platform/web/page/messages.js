// What the page must tell the player beside the game's own screen: why the game or its sound
// cannot be had, and that a new version is ready. A problem stays up until its cause is
// gone; the hints of the status line never cover it.
'use strict';

const glixMessages = (() => {
  const problemLine = document.getElementById('problem');
  const noticeLine = document.getElementById('notice');
  const problems = new Map();  // what is wrong, by its kind: 'load', 'sound'
  function show() {
    problemLine.textContent = [...problems.values()].join(' ');
    document.body.classList.toggle('cannot-start', problems.has('load'));
  }
  document.getElementById('reload').addEventListener('click', () => location.reload());

  // How to play, opened and closed by its buttons, which keep no focus: keys go to the game.
  const help = document.getElementById('help');
  const helpButton = document.getElementById('help-button');
  const showHelp = (shown) => {
    help.hidden = !shown;
    helpButton.setAttribute('aria-expanded', String(shown));
  };
  helpButton.addEventListener('click', () => {
    showHelp(help.hidden);
    helpButton.blur();
  });
  document.getElementById('help-close').addEventListener('click', (event) => {
    showHelp(false);
    event.target.blur();
  });
  return {
    problem(kind, text) {
      // The first reason a thing failed is the one worth reading.
      if (problems.has(kind)) return;
      problems.set(kind, text);
      show();
    },
    solved(kind) {
      if (problems.delete(kind)) show();
    },
    has: (kind) => problems.has(kind),
    notice(text) {
      document.getElementById('notice-text').textContent = text;
      noticeLine.hidden = false;
    },
  };
})();
