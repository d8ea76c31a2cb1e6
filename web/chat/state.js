/* Page-wide state of the chat screen, changed only through the functions below.
   busy: a private answer is pending (one at a time in the whole page). The community run's
   state (running, runId) belongs to the community. */

import { BOTS } from '../gateway/index.js';

export let busy = false;

export function setBusy(flag) {
  busy = flag;
}

export function isBotChat(k) {
  return typeof k === 'string' && Object.prototype.hasOwnProperty.call(BOTS, k);
}
