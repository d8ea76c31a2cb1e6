// hist: the working copy of each chat's history, keyed by chat id. The database is read into it
// at start-up; appendMessage adds to it and saveHist writes what is new, one record per message.
// A history still under its old local-storage key (an older version's, or seeded) is read from
// there when its chat opens and moved into the database.

import { hasLegacy, lastLegacy, legacyChats, migrateChat, readLegacy } from './legacy.js';
import {
  isSaved, isUnsaved, loadChat, markChanged, mergeIntoChat, onSaveState, persistChat, readChat,
  settled, storedChats, storedSeq,
} from './persist.js';
import { contentKey } from './records-db.js';
import { isMessage } from './records.js';
import { markSearchStale } from './search.js';
import { listenToTabs, tellTabs } from './sync.js';

export const hist = {};

/* ---------- handlers the page gives at start-up ---------- */

let histSaved = () => {};
let histChanged = () => {};
let saveResult = () => {};

// The home list, which shows each chat's last message, gives a redraw here.
export function onHistSaved(fn) {
  histSaved = fn;
}

// `fn(chat)`: the chat's working copy was read again (start-up, another tab wrote to it).
export function onHistChanged(fn) {
  histChanged = fn;
}

// `fn(chat, messages, error)`: messages written (error null) or not written.
export function onSaveResult(fn) {
  saveResult = fn;
}

onSaveState((chat, messages, error) => {
  if (!error) {
    tellTabs(chat);
    markSearchStale(chat);
  }
  saveResult(chat, messages, error);
  histSaved(chat);
});

/* ---------- reading ---------- */

function sameMessages(a, b) {
  return !!a && a.length === b.length && a.every((m, i) => contentKey(m) === contentKey(b[i]));
}

// Reads the chat from the database again; tells the page only when what it shows changed.
async function reload(chat) {
  const before = hist[chat];
  hist[chat] = await loadChat(chat, before);
  markSearchStale(chat);
  if (!sameMessages(before, hist[chat])) histChanged(chat);
}

function moveLegacy(chat) {
  migrateChat(chat).then(() => reload(chat)).catch(() => {});
}

// The working copy of `chatId`; a history still under its old key replaces it and is moved.
export function loadHist(chatId) {
  const legacy = readLegacy(chatId);
  if (legacy) {
    hist[chatId] = legacy;
    moveLegacy(chatId);
  } else if (!Array.isArray(hist[chatId])) {
    hist[chatId] = [];
  }
  return hist[chatId];
}

// A chat's history, oldest first; anything that is not a message is left out.
export function readHist(chatId) {
  if (hasLegacy(chatId)) return readLegacy(chatId);
  if (!Array.isArray(hist[chatId])) hist[chatId] = [];
  return hist[chatId].filter(isMessage);
}

// The last message of a chat, or null; from the old key, its last element alone is decoded.
export function lastStored(chatId) {
  if (hasLegacy(chatId)) return lastLegacy(chatId);
  const list = readHist(chatId);
  return list.length ? list[list.length - 1] : null;
}

/* ---------- writing ---------- */

export function saveHist(chatId) {
  if (!Array.isArray(hist[chatId])) hist[chatId] = [];
  persistChat(chatId, hist[chatId]);
  histSaved(chatId);
}

// Adds a message at the end of a chat's working copy (written by saveHist).
export function appendMessage(chatId, m) {
  if (!Array.isArray(hist[chatId])) hist[chatId] = [];
  hist[chatId].push(m);
}

// Changes a message of the chat's working copy in place (`changes` set, `dropped` fields removed)
// so that the next saveHist writes that one record again, not the whole chat. The working copy
// may have been read again from the store meanwhile (another tab wrote): the message is then
// found by its content. Returns the message changed.
export function changeMessage(chatId, m, changes, dropped = []) {
  const list = Array.isArray(hist[chatId]) ? hist[chatId] : [];
  const target = list.includes(m)
    ? m
    : list.find((x) => x.r === m.r && x.t === m.t && x.text === m.text) || m;
  Object.assign(target, changes);
  for (const f of dropped) delete target[f];
  markChanged(target);
  return target;
}

// Writes again the messages of a chat that could not be written.
export function retrySave(chatId) {
  if (Array.isArray(hist[chatId]) && hist[chatId].some(isUnsaved)) saveHist(chatId);
}

/* ---------- merging a backup ---------- */

function timeOf(m) {
  return Number.isFinite(m.t) ? m.t : Infinity;
}

// `current` (in its order) with `fresh` placed by time: each new message goes before the first
// message that is later than it, so messages already in order stay so.
function mergeByTime(current, fresh) {
  const incoming = fresh.slice().sort((a, b) => timeOf(a) - timeOf(b));
  const out = [];
  let j = 0;
  for (const m of current) {
    while (j < incoming.length && timeOf(incoming[j]) < timeOf(m)) out.push(incoming[j++]);
    out.push(m);
  }
  return out.concat(incoming.slice(j));
}

// The messages of `incoming` that `current` does not hold (the same message is the same time,
// sender, speaker, text and attachment name), each once.
function newMessages(current, incoming) {
  const have = new Set(current.map(contentKey));
  const fresh = [];
  for (const m of incoming) {
    const key = contentKey(m);
    if (have.has(key)) continue;
    have.add(key);
    fresh.push(m);
  }
  return fresh;
}

// Adds to a chat, in the database, the messages of `incoming` it does not hold yet; the page is
// told as for another tab's write. Resolves to how many were added and how many it held
// already; rejects when the database refused the write, which then left the chat as it was.
export async function mergeMessages(chat, incoming) {
  let fresh = [];
  await mergeIntoChat(chat, (current) => {
    fresh = newMessages(current, incoming);
    if (!fresh.length) return null;
    const list = mergeByTime(current, fresh);
    // New messages only after the stored ones are appended; any placed among them rewrite it.
    const rewrite = !list.slice(0, current.length).every((m, i) => m === current[i]);
    return { list, rewrite };
  });
  if (fresh.length) {
    if (!fresh.every(isSaved)) throw new Error('The conversation database refused the messages');
    await reload(chat);
  }
  return { added: fresh.length, present: incoming.length - fresh.length };
}

/* ---------- reading what is stored ---------- */

// The ids of every chat the database holds, once every write asked for so far has ended.
export async function storedChatIds() {
  await settled();
  return storedChats();
}

// Every stored message of a chat, attachments with their Base64, read from the database once
// every write asked for so far has ended; null for a chat it never held.
export async function readStoredChat(chat) {
  await settled();
  return readChat(chat);
}

// The message of a chat's working copy stored under `seq`, or null (not loaded, not stored).
export function messageAt(chat, seq) {
  const list = Array.isArray(hist[chat]) ? hist[chat] : [];
  return list.find((m) => storedSeq(m) === seq) || null;
}

/* ---------- start-up ---------- */

// Moves the old histories, reads every stored chat into hist, and listens to the other tabs.
// Resolves once the working copies hold what is stored; a database that cannot be opened
// leaves the old keys in place and the working copies as they are.
export async function openHistories() {
  // Kept storage is not evicted by the browser when the disk runs low.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  listenToTabs((chat) => reload(chat).catch(() => {}));
  for (const chat of legacyChats()) {
    hist[chat] = readLegacy(chat) || [];
    await migrateChat(chat).catch(() => false);
  }
  for (const chat of await storedChats()) await reload(chat);
}
