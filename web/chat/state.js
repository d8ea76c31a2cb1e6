/* Page-wide state of the chat screen, changed only through the functions below.
   busy: a private answer is pending (one at a time in the whole page).
   running / runId: the community run is going / the number of the current run; raising runId
   stops a run. */

import { BOTS } from '../gateway/index.js';

export let busy = false;
export let running = false;
export let runId = 0;

export function setBusy(flag) {
  busy = flag;
}

export function markRunning(flag) {
  running = !!flag;
}

// Raising the number is what stops the run in flight.
export function stopRun() {
  runId++;
  running = false;
}

export function isBotChat(k) {
  return typeof k === 'string' && Object.prototype.hasOwnProperty.call(BOTS, k);
}
