// hist: the working copy of each chat's history, keyed by chat id. It is filled from storage
// each time a chat is opened and written back whole after every change.

import { STORE_KEYS } from './keys.js';
import { isMessage } from './records.js';
import { store } from './store.js';

export const hist = {};

// The stored history of a chat, oldest first; anything that is not a message is left out, and a
// value that is not an array reads as an empty history.
export function readHist(chatId) {
  const v = store.get(STORE_KEYS.history(chatId), []);
  return Array.isArray(v) ? v.filter(isMessage) : [];
}

// The last stored message of a chat, or null.
export function lastStored(chatId) {
  return store.last(STORE_KEYS.history(chatId), isMessage);
}

export function loadHist(chatId) {
  hist[chatId] = readHist(chatId);
  return hist[chatId];
}

// The home list, which shows each chat's last message, gives a redraw here at start-up.
let histSaved = () => {};

export function onHistSaved(fn) {
  histSaved = fn;
}

export function saveHist(chatId) {
  store.set(STORE_KEYS.history(chatId), hist[chatId] || []);
  histSaved(chatId);
}

// Adds a message at the end of a chat's working copy (written back by saveHist).
export function appendMessage(chatId, m) {
  if (!Array.isArray(hist[chatId])) hist[chatId] = [];
  hist[chatId].push(m);
}
