/* What the chat screen shows and waits for, changed only through the functions below.
   cur: the chat last opened (null before the first opening; back does not clear it).
   pending: the private answers on their way, one at most per bot chat, each with its waiting
   label (deep mode only), when it started and how to stop it.
   running: a community run is going (the send button shows the stop square while the composer
   is blank); the run's number belongs to the community.
   pendingDial: a Gemini call waits for the user to save a Gemini key in the key card; opening
   any chat gives it up. */

export let cur = null;
const pending = new Map();
export let running = false;
export let pendingDial = false;

export function setCur(id) {
  cur = id;
}

// `value` is { label, start, stop } while chat k's answer comes, null when it has come.
export function setPending(k, value) {
  if (value) pending.set(k, value);
  else pending.delete(k);
}

export function pendingOf(k) {
  return pending.get(k) || null;
}

// Whether any private answer is on its way.
export function anyPending() {
  return pending.size > 0;
}

export function markRunning(flag) {
  running = !!flag;
}

export function setPendingDial(flag) {
  pendingDial = !!flag;
}

// Whether the open chat's answer is on its way.
export function openChatPending() {
  return pending.has(cur);
}

// The subtitle of the open chat's pending answer: "typing", or in deep mode its label and the
// seconds so far.
export function pendingLabel() {
  const p = pending.get(cur);
  if (!p || !p.label) return 'מקליד/ה...';
  return p.label + '... ' + Math.round((Date.now() - p.start) / 1000) + " שנ'";
}
