/* The community's participants: every bot with a stored key, in catalogue order, and the
   participant text partsText, the community's subtitle at rest. */

import { BOTS, KEYS, hasKey } from '../gateway/index.js';
import { isolate } from '../render/index.js';

export function participants() {
  return KEYS.filter((k) => hasKey(k));
}

export function partsText() {
  // Each name isolated, so a Latin name does not carry its neighbours' commas into its own order.
  return participants().map((k) => isolate(BOTS[k].n)).concat('אתה').join(', ');
}
