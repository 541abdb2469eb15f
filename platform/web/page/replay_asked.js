// The recording the page is asked to replay, read as the game's own reader would have it: a
// #replay= link inflated, a ?replay= address fetched, each read no further than one byte past
// the longest recording the game takes, so that what is over it is refused by the game's own
// check and never fills the page's memory. An address that does not answer in time is given
// up; one the page's policy would not let it fetch is said at once.
'use strict';

const glixReplayAsked = (() => {
  const kGiveUpMs = 20000;

  // base64url without padding, as links carry recordings.
  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Error('not base64url');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') +
                        '==='.slice((text.length + 3) % 4));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  // The bytes of a stream, at most `limit` of them; the rest is not read.
  async function readAtMost(stream, limit) {
    const reader = stream.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value.subarray(0, limit - length));
      length += chunks[chunks.length - 1].length;
      if (length >= limit) {
        reader.cancel().catch(() => {});
        break;
      }
    }
    return new Uint8Array(await new Blob(chunks).arrayBuffer());
  }

  async function fromLink(packed, limit) {
    try {
      const inflating = new Blob([fromBase64Url(packed)]).stream()
          .pipeThrough(new DecompressionStream('deflate-raw'));
      return {bytes: await readAtMost(inflating, limit)};
    } catch {
      return {problem: 'the link is damaged: cut short or changed', whole: true};
    }
  }

  // The page's policy (connect-src 'self' https:) lets it fetch from its own site and over
  // https alone; anything else is said before the browser refuses it without a reason.
  async function fromAddress(address, limit, waiting) {
    const url = new URL(address, location.href);
    if (url.origin !== location.origin && url.protocol !== 'https:') {
      return {problem: 'it cannot be fetched: the page fetches recordings only from its own ' +
                       'site or over https'};
    }
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), kGiveUpMs);
    waiting('Fetching the recording\u2026');
    try {
      const response = await fetch(url, {signal: stop.signal});
      if (!response.ok) return {problem: `it cannot be fetched (HTTP ${response.status})`};
      return {bytes: await readAtMost(response.body, limit)};
    } catch (error) {
      if (stop.signal.aborted) {
        return {problem: `it did not come within ${kGiveUpMs / 1000} seconds: the server is ` +
                         'too slow or does not answer'};
      }
      return {problem: `it cannot be fetched (${error.message || error})`};
    } finally {
      clearTimeout(timer);
    }
  }

  // {source, bytes}, or {source, problem} when it could not be read at all, or null when the
  // player plays. `largest` is the longest recording the game takes, in bytes; `waiting`
  // shows what the page waits for.
  return async function replayAsked(largest, waiting) {
    const hash = new URLSearchParams(location.hash.slice(1));
    const query = new URLSearchParams(location.search);
    const dropped = sessionStorage.getItem('glix-replay-source');
    sessionStorage.removeItem('glix-replay-source');
    if (hash.has('replay')) {
      return {source: dropped || 'the link', ...await fromLink(hash.get('replay'), largest + 1)};
    }
    if (query.has('replay')) {
      const address = query.get('replay');
      return {source: address, ...await fromAddress(address, largest + 1, waiting)};
    }
    return null;
  };
})();
