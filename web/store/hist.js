// hist: the working copy of each chat's history, keyed by chat id. It is filled from storage
// each time a chat is opened and written back whole after every change.

import { isMessage } from './records.js';
import { store } from './store.js';

export const hist = {};

function histKey(chatId) {
  return 'h_' + chatId;
}

// The stored history of a chat, oldest first; anything that is not a message is left out, and a
// value that is not an array reads as an empty history.
export function readHist(chatId) {
  const v = store.get(histKey(chatId), []);
  return Array.isArray(v) ? v.filter(isMessage) : [];
}

// The last stored message of a chat, or null.
export function lastStored(chatId) {
  return store.last(histKey(chatId), isMessage);
}

export function loadHist(chatId) {
  hist[chatId] = readHist(chatId);
  return hist[chatId];
}

export function saveHist(chatId) {
  store.set(histKey(chatId), hist[chatId] || []);
}
