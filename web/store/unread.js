// Unread counts: per chat, how many answers arrived since the user last saw it, kept in storage
// so that they outlive a restart and are shared by every tab of the app. Each change reads the
// stored counts afresh, so two tabs never write back each other's stale copy.

import { isStoredObject } from './records.js';
import { STORE_KEYS } from './keys.js';
import { store } from './store.js';

let changed = () => {};

// `fn()` runs after any change, made here or in another tab (whose change arrives as a storage
// event, which a tab never gets for its own writes).
export function onUnreadChanged(fn) {
  changed = fn;
  window.addEventListener('storage', (e) => {
    if (e.key === STORE_KEYS.unread || e.key === null) changed();
  });
}

// Chat id to a positive count; chats with none are absent. Damaged entries read as none.
export function unreadCounts() {
  const v = store.get(STORE_KEYS.unread, {});
  const out = {};
  if (!isStoredObject(v)) return out;
  for (const [id, n] of Object.entries(v)) {
    if (Number.isInteger(n) && n > 0) out[id] = n;
  }
  return out;
}

export function addUnread(chatId) {
  const counts = unreadCounts();
  counts[chatId] = (counts[chatId] || 0) + 1;
  store.set(STORE_KEYS.unread, counts);
  changed();
}

export function clearUnread(chatId) {
  const counts = unreadCounts();
  if (!counts[chatId]) return;
  delete counts[chatId];
  store.set(STORE_KEYS.unread, counts);
  changed();
}

