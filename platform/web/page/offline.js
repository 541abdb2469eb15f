// The page as an installed app: the service worker (sw.js) keeps the whole site for play
// with no network, and a new version, once it has come in, is said on the page.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // A page that was kept by an older worker when it loaded now has a newer one.
  const hadWorker = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (hadWorker) glixMessages.notice('A new version of GLIX is ready.');
  });
  navigator.serviceWorker.register('sw.js').catch((error) => {
    // The game plays on as it is; it only cannot be kept for offline play.
    console.info(`GLIX cannot be kept for offline play: ${error}`);
  });
})();
