// markOpened: a history entry for what just opened (a chat, a channel, an overlay, a dialog, a
// call), so that the browser's Back closes it instead of leaving the page. Each entry holds its
// depth: the number of the app's entries up to and including it. The depth last reached is kept,
// so that a step forward can be told from a step back.

const DEPTH = 'vezizovDepth';

let reached = historyDepth();

export function historyDepth() {
  const s = history.state;
  return s && Number.isInteger(s[DEPTH]) ? s[DEPTH] : 0;
}

// Whether the entry now shown lies after the one reached before; either way it is reached now.
export function steppedForward() {
  const now = historyDepth();
  const forward = now > reached;
  reached = now;
  return forward;
}

export function markOpened() {
  reached = historyDepth() + 1;
  history.pushState({ [DEPTH]: reached }, '');
}
