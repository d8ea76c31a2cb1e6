/* What the chat screen shows and waits for, changed only through the functions below.
   cur: the chat last opened (null before the first opening; back does not clear it).
   busy: a private answer is pending (one at a time in the whole page); pending: that exchange,
   with its chat, its waiting label (deep mode only) and when it started.
   running: a community run is going (the send button shows the stop square while the composer
   is blank); the run's number belongs to the community.
   pendingDial: a Gemini call waits for the user to save a Gemini key in the key card; opening
   any chat gives it up. */

export let cur = null;
export let busy = false;
export let pending = null;
export let running = false;
export let pendingDial = false;

export function setCur(id) {
  cur = id;
}

export function setBusy(flag) {
  busy = flag;
}

export function setPending(value) {
  pending = value;
}

export function markRunning(flag) {
  running = !!flag;
}

export function setPendingDial(flag) {
  pendingDial = !!flag;
}

// Whether the open chat is the one whose private answer is pending.
export function openChatPending() {
  return busy && !!pending && pending.k === cur;
}

// The subtitle of the pending exchange: "typing", or in deep mode its label and the seconds so far.
export function pendingLabel() {
  if (!pending || !pending.label) return 'מקליד/ה...';
  return pending.label + '... ' + Math.round((Date.now() - pending.start) / 1000) + " שנ'";
}
