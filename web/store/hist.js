// hist: the working copy of each chat's history, keyed by chat id. It is filled from storage
// each time a chat is opened and written back whole after every change.

const hist = {};

function histKey(chatId) {
  return 'h_' + chatId;
}

// The stored history of a chat, oldest first; anything that is not a message is left out, and a
// value that is not an array reads as an empty history.
function readHist(chatId) {
  const v = store.get(histKey(chatId), []);
  return Array.isArray(v) ? v.filter(isMessage) : [];
}

// The last stored message of a chat, or null.
function lastStored(chatId) {
  return store.last(histKey(chatId), isMessage);
}

function loadHist(chatId) {
  hist[chatId] = readHist(chatId);
  return hist[chatId];
}

function saveHist(chatId) {
  store.set(histKey(chatId), hist[chatId] || []);
}
