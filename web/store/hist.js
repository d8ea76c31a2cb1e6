// hist: the working copy of each chat's history, keyed by chat id. The database is read into it
// at start-up; appendMessage adds to it and saveHist writes what is new, one record per message.
// A history still under its old local-storage key (an older version's, or seeded) is read from
// there when its chat opens and moved into the database.

import { hasLegacy, lastLegacy, legacyChats, migrateChat, readLegacy } from './legacy.js';
import {
  isUnsaved, loadChat, markChanged, onSaveState, persistChat, storedChats,
} from './persist.js';
import { contentKey } from './records-db.js';
import { isMessage } from './records.js';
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
  if (!error) tellTabs(chat);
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
