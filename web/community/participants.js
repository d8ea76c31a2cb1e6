/* The community's participants: every bot with a stored key, in catalogue order, and the
   participant text partsText, the community's subtitle at rest. */

import { BOTS, KEYS, hasKey } from '../gateway/index.js';

export function participants() {
  return KEYS.filter((k) => hasKey(k));
}

export function partsText() {
  return participants().map((k) => BOTS[k].n).concat('אתה').join(', ');
}
