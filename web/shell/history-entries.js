// markOpened: a history entry for what just opened (a chat, a channel, an overlay, a dialog, a
// call), so that the browser's Back closes it instead of leaving the page. Each entry holds its
// depth: the number of the app's entries up to and including it.

const DEPTH = 'vezizovDepth';

export function historyDepth() {
  const s = history.state;
  return s && Number.isInteger(s[DEPTH]) ? s[DEPTH] : 0;
}

export function markOpened() {
  history.pushState({ [DEPTH]: historyDepth() + 1 }, '');
}
