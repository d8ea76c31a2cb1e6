// Histories in the format of older versions: one JSON array per chat in local storage under
// h_<chat>, attachments inline as Base64. They are moved into the database, one transaction per
// chat, checked against what was written, and only then removed; a move cut short is repeated
// at the next start without writing anything twice. Until it is moved, a history under the old
// key counts as stored.

import { database } from './db.js';
import { STORE_KEYS } from './keys.js';
import {
  chatMeta, deleteChat, enqueue, markStored, putMessages, putSummary, writeTx,
} from './persist.js';
import { readChat } from './read-db.js';
import { contentKey } from './records-db.js';
import { isMessage } from './records.js';
import { store } from './store.js';
import { setSummary } from './summaries.js';

const PREFIX = STORE_KEYS.history('');

// The chats that still have a history under the old key.
export function legacyChats() {
  const out = [];
  try {
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key && key.startsWith(PREFIX)) out.push(key.slice(PREFIX.length));
    }
  } catch (_) {
    // Storage that cannot be read holds nothing to move.
  }
  return out;
}

// The messages under the old key, oldest first; null when there is no such key.
export function readLegacy(chat) {
  const v = store.get(STORE_KEYS.history(chat), undefined);
  if (v === undefined) return null;
  const list = Array.isArray(v) ? v.filter(isMessage) : [];
  for (const m of list) markStored(m);
  return list;
}

export function hasLegacy(chat) {
  try {
    return localStorage.getItem(STORE_KEYS.history(chat)) !== null;
  } catch (_) {
    return false;
  }
}

// The last message under the old key, or null.
export function lastLegacy(chat) {
  const m = store.last(STORE_KEYS.history(chat), isMessage);
  if (m) markStored(m);
  return m;
}

function sameAttachment(a, b) {
  const da = a && typeof a.data === 'string' ? a.data.replace(/\s+/g, '') : null;
  const db = b && typeof b.data === 'string' ? b.data : null;
  return da === null || da === db;
}

// Whether every message of `legacy` is in `stored`, its attachment's bytes included.
function holdsAll(stored, legacy) {
  const byKey = new Map();
  for (const m of stored) {
    const k = contentKey(m);
    if (!byKey.has(k)) byKey.set(k, []);
    byKey.get(k).push(m);
  }
  return legacy.every((m) => {
    const list = byKey.get(contentKey(m)) || [];
    const at = list.findIndex((s) => sameAttachment(m.att, s.att));
    if (at < 0) return false;
    list.splice(at, 1);
    return true;
  });
}

async function moveChat(chat) {
  const legacy = readLegacy(chat);
  if (!legacy) return false;
  // While the old key exists it is the chat's history: the chat is written anew from it, so a
  // move repeated after one cut short leaves exactly one copy.
  const db = await database();
  const tx = writeTx(db);
  const meta = await chatMeta(tx, chat);
  deleteChat(tx, chat, meta);
  putMessages(tx, chat, legacy, meta);
  const summary = await putSummary(tx, chat, meta);
  await tx.done;
  setSummary(summary);
  const stored = (await readChat(chat)) || [];
  if (!holdsAll(stored, legacy)) return false;
  try {
    localStorage.removeItem(STORE_KEYS.history(chat));
  } catch (_) {
    // Left in place, the old history is merged again at the next start, without duplicates.
  }
  return true;
}

// Moves one chat's old history; resolves to whether it was moved and removed.
export function migrateChat(chat) {
  return enqueue(() => moveChat(chat));
}
