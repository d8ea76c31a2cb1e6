// API keys in a backup, only when the user asks for them: each stored key opened to its plain
// text on the way out, and sealed again on the way in for every bot that has none here.

import { KEYS, hasKey, loadKey, saveKey } from '../gateway/index.js';

// The plain keys of every bot with a key; a key that cannot be opened here is left out.
export async function collectKeys() {
  const out = {};
  for (const bot of KEYS) {
    if (!hasKey(bot)) continue;
    const plain = await loadKey(bot).catch(() => '');
    if (plain) out[bot] = plain;
  }
  return out;
}

// Stores the backup's keys of the bots that have none here; answers how many.
export async function applyKeys(keys) {
  let added = 0;
  for (const bot of KEYS) {
    const plain = keys[bot];
    if (typeof plain !== 'string' || !plain.trim() || hasKey(bot)) continue;
    await saveKey(bot, plain);
    added++;
  }
  return added;
}
