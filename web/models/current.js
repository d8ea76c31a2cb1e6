/* What a service lists today, kept for a day: knownModels gives the list of a bot's service
   ({ all, chat }, see list.js), from local storage while it is younger than a day and was had
   with the same key, else fetched and kept. A list that cannot be had within a few seconds gives
   null, and the caller goes on without it: a missing list never holds up a question, and is not
   asked for again for a while (a service or key that gives no list would otherwise cost every
   question a request). */

import { keyForRequest } from '../gateway/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { serviceModels } from './list.js';

const LIST_MAX_AGE_MS = 24 * 60 * 60 * 1000;
const LIST_WAIT_MS = 4000;
const LIST_RETRY_MS = 10 * 60 * 1000;

// When the list of a bot's service last could not be had with a key: `<bot>:<key tag>` → time.
const failedAt = new Map();

// A short fingerprint of the key the list was had with: another key may reach other models.
async function keyTag(key) {
  const hash = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(key));
  return [...new Uint8Array(hash).slice(0, 8)].map(b => b.toString(16).padStart(2, '0')).join('');
}

function validEntries(v) {
  return Array.isArray(v) && v.every(e => e && typeof e.id === 'string' && typeof e.deprecated === 'boolean');
}

function keptList(k, tag) {
  const kept = store.get(STORE_KEYS.modelList(k), null);
  if (!kept || kept.tag !== tag || typeof kept.at !== 'number') return null;
  const age = Date.now() - kept.at;
  if (age < 0 || age > LIST_MAX_AGE_MS || !validEntries(kept.all) || !validEntries(kept.chat)) return null;
  return { all: kept.all, chat: kept.chat };
}

// The list, or null when it fails, is empty or does not come within LIST_WAIT_MS.
async function fetchList(k, key, signal) {
  const limit = AbortSignal.timeout(LIST_WAIT_MS);
  try {
    const lists = await serviceModels(k, key, signal ? AbortSignal.any([signal, limit]) : limit);
    return lists.all.length ? lists : null;
  } catch (_) {
    return null;
  }
}

// Keeps a list just had (the picker's too), so the next question need not ask for it.
export async function keepList(k, apiKey, lists) {
  const key = await keyForRequest(k, apiKey);
  if (!key || !lists.all.length) return;
  store.set(STORE_KEYS.modelList(k), { at: Date.now(), tag: await keyTag(key), all: lists.all, chat: lists.chat });
}

// The list of k's service, or null. `fresh` skips the kept list (after the service said that a
// model it was asked for does not exist); `signal` stops the wait with the caller's request.
export async function knownModels(k, apiKey, { fresh, signal } = {}) {
  try {
    const key = await keyForRequest(k, apiKey);
    if (!key) return null;
    const tag = await keyTag(key);
    const kept = fresh ? null : keptList(k, tag);
    if (kept) return kept;
    const failed = failedAt.get(k + ':' + tag);
    if (!fresh && failed !== undefined && Date.now() - failed < LIST_RETRY_MS) return null;
    const lists = await fetchList(k, key, signal);
    if (lists) {
      failedAt.delete(k + ':' + tag);
      await keepList(k, key, lists);
    } else if (!(signal && signal.aborted)) {
      failedAt.set(k + ':' + tag, Date.now());
    }
    return lists;
  } catch (_) {
    return null;
  }
}

