// hist: the working copy of each chat's history, keyed by chat id: the chat's newest messages,
// oldest first. Opening a chat reads its newest ones from the database (openHist); older ones are
// put before them when asked for (loadOlder, readRecent), so opening does not grow with the
// history. appendMessage adds at the end and saveHist writes what is new, one record per message.
// The home list reads each chat's summary instead of its history. A history still under its old
// local-storage key (an older version's, or seeded) is read whole from there when its chat opens
// and moved into the database.

import { hasLegacy, lastLegacy, legacyChats, migrateChat, readLegacy } from './legacy.js';
import {
  enqueue, mergeIntoChat, onSaveState, persistChat, putBack, settled, takeChat,
} from './persist.js';
import { readBefore, readChat, readSummaries, readSummary, storedChats } from './read-db.js';
import { contentKey } from './records-db.js';
import { isMessage } from './records.js';
import { markSearchStale } from './search.js';
import {
  holdsLegacy, isSaved, isUnsaved, markChanged, seqOf, stored, storedElsewhere,
} from './saved-state.js';
import { setSummary, summaryOf } from './summaries.js';
import { listenToTabs, tellTabs } from './sync.js';

export const hist = {};

// How many of its newest messages a chat is opened with.
const OPEN_PAGE = 50;

// Per chat, the first read of its newest messages.
const opening = {};
// Chats whose working copy starts at their first message.
const noOlder = new Set();
// Per chat, a read of older messages the home list asked for.
const reading = {};

/* ---------- handlers the page gives at start-up ---------- */

let histSaved = () => {};
let histChanged = () => {};
let saveResult = () => {};

// The home list, which shows each chat's last message, gives a redraw here.
export function onHistSaved(fn) {
  histSaved = fn;
}

// `fn(chat)`: the chat's working copy was read again (opened, another tab wrote to it).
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

/* ---------- the working copy ---------- */

function windowOf(chat) {
  if (!Array.isArray(hist[chat])) hist[chat] = [];
  return hist[chat];
}

function sameMessages(a, b) {
  return !!a && a.length === b.length && a.every((m, i) => contentKey(m) === contentKey(b[i]));
}

// Stored rows followed by the messages of `lists` the database does not hold.
function withUnsaved(rows, ...lists) {
  const have = new Set(rows.map(contentKey));
  const unsaved = lists.flat().filter((m) =>
    !seqOf.has(m) && !storedElsewhere.has(m) && !have.has(contentKey(m)));
  return rows.concat(unsaved);
}

function keep(chat, rows, ...lists) {
  hist[chat] = withUnsaved(rows, ...lists);
  stored[chat] = rows.map((m) => seqOf.get(m));
  noOlder.delete(chat);
}

// Whether the database may hold messages of the chat older than its working copy's first.
export function hasOlder(chat) {
  return !noOlder.has(chat) && !hasLegacy(chat) && !holdsLegacy(windowOf(chat));
}

// Puts stored messages before the working copy, at most `want(held)` of them when it holds
// `held` stored ones; resolves to those put, oldest first.
function readMore(chat, want) {
  return enqueue(async () => {
    const list = windowOf(chat);
    const held = stored[chat] || [];
    const n = want(held.length);
    if (n <= 0 || !hasOlder(chat)) return [];
    const older = await readBefore(chat, held.length ? held[0] : Infinity, n);
    // A copy cleared or read again meanwhile is not this one.
    if (hist[chat] !== list) return [];
    if (older.length < n) noOlder.add(chat);
    list.unshift(...older);
    stored[chat] = older.map((m) => seqOf.get(m)).concat(stored[chat] || []);
    return older;
  });
}

// Reads the chat's newest messages into its working copy, once; the page hears of it through
// onHistChanged when that changed what it holds.
export function openHist(chat) {
  if (!opening[chat]) {
    opening[chat] = readMore(chat, (held) => OPEN_PAGE - held).then((added) => {
      if (added.length) histChanged(chat);
    }, () => {
      // A database that could not be read is tried again at the next opening.
      delete opening[chat];
    });
  }
  return opening[chat];
}

// Puts up to `n` older stored messages before the chat's working copy; resolves to them,
// oldest first (fewer than `n` once the first message is reached).
export function loadOlder(chat, n) {
  return readMore(chat, () => n);
}

// Resolves to the chat's working copy once it holds its newest `n` messages, or all there are:
// what a request to a service takes its context from.
export function readRecent(chat, n) {
  const list = windowOf(chat);
  if (list.length >= n || !hasOlder(chat)) return Promise.resolve(list);
  return readMore(chat, () => n - windowOf(chat).length).then(() => windowOf(chat), () => windowOf(chat));
}

// Reads the chat again from the database (another tab wrote to it, or its old-key history has
// moved): as many of its newest messages as it held (another tab's may fall between its own),
// and at least those it opens with; what is not stored yet stays after them. Tells the page when
// what it holds changed. Runs in a turn of the write queue.
async function readAgain(chat) {
  if (hasLegacy(chat)) return;
  markSearchStale(chat);
  setSummary(await readSummary(chat));
  const before = hist[chat];
  if (!before || (!opening[chat] && !before.length)) {
    histSaved(chat);
    return;
  }
  const held = (stored[chat] || []).length;
  const rows = await readBefore(chat, Infinity, Math.max(OPEN_PAGE, held));
  if (hist[chat] !== before) return;
  keep(chat, rows, before);
  if (sameMessages(before, hist[chat])) histSaved(chat);
  else histChanged(chat);
}

function reload(chat) {
  return enqueue(() => readAgain(chat));
}

function moveLegacy(chat) {
  migrateChat(chat).then(() => reload(chat)).catch(() => {});
}

// The working copy of `chatId`, its newest messages asked for; a history still under its old
// key replaces it and is moved.
export function loadHist(chatId) {
  const legacy = readLegacy(chatId);
  if (legacy) {
    hist[chatId] = legacy;
    moveLegacy(chatId);
  } else {
    windowOf(chatId);
    openHist(chatId);
  }
  return hist[chatId];
}

// The last `n` messages of a chat this page holds now, oldest first. When it holds fewer and
// older ones are stored, they are read and the home list is told (onHistSaved).
export function recentHist(chatId, n) {
  if (hasLegacy(chatId)) return (readLegacy(chatId) || []).slice(-n);
  const list = windowOf(chatId).filter(isMessage);
  if (list.length < n && hasOlder(chatId) && !reading[chatId]) {
    const done = (added) => {
      delete reading[chatId];
      if (added.length) histSaved(chatId);
    };
    reading[chatId] = readMore(chatId, () => n - windowOf(chatId).length).then(done, () => done([]));
  }
  return list.slice(-n);
}

// The last message of a chat, or null: from its working copy, else from its summary; from the
// old key, its last element alone is decoded.
export function lastStored(chatId) {
  if (hasLegacy(chatId)) return lastLegacy(chatId);
  const list = windowOf(chatId);
  for (let i = list.length - 1; i >= 0; i--) if (isMessage(list[i])) return list[i];
  if (noOlder.has(chatId)) return null;
  const s = summaryOf(chatId);
  return s && isMessage(s.last) ? s.last : null;
}

/* ---------- writing ---------- */

export function saveHist(chatId) {
  persistChat(chatId, () => windowOf(chatId));
  histSaved(chatId);
}

// Adds a message at the end of a chat's working copy (written by saveHist).
export function appendMessage(chatId, m) {
  windowOf(chatId).push(m);
}

// Changes a message of the chat's working copy in place (`changes` set, `dropped` fields removed)
// so that the next saveHist writes that one record again, not the whole chat. The working copy
// may have been read again from the store meanwhile (another tab wrote): the message is then
// found by its content. Returns the message changed.
export function changeMessage(chatId, m, changes, dropped = []) {
  const list = windowOf(chatId);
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
  if (windowOf(chatId).some(isUnsaved)) saveHist(chatId);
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

// Adds to a chat, in the database, the messages of `incoming` it does not hold yet; the working
// copy is read again as for another tab's write. Resolves to how many were added and how many
// it held already; rejects when the database refused the write, which then left the chat as it
// was.
export async function mergeMessages(chat, incoming) {
  let fresh = [];
  await mergeIntoChat(chat, (current) => {
    fresh = newMessages(current, incoming);
    if (!fresh.length) return null;
    const list = mergeByTime(current, fresh);
    // New messages only after the stored ones are appended; any placed among them rewrite it.
    const rewrite = !list.slice(0, current.length).every((m, i) => m === current[i]);
    return { list, rewrite };
  }, () => readAgain(chat));
  if (fresh.length && !fresh.every(isSaved)) {
    throw new Error('The conversation database refused the messages');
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

// The message of a chat stored under `seq`, read into the working copy with everything newer
// when it is not there yet; null when the chat does not hold it.
export async function messageAt(chat, seq) {
  if (!hasLegacy(chat)) await openHist(chat);
  // Each round reads at least up to `seq` where numbers have no gaps; gaps only add rounds.
  for (let round = 0; round < 20; round++) {
    const found = windowOf(chat).find((m) => seqOf.get(m) === seq);
    if (found) return found;
    const held = stored[chat] || [];
    if (!hasOlder(chat) || (held.length && held[0] < seq)) return null;
    const older = await loadOlder(chat, Math.max(OPEN_PAGE, (held.length ? held[0] : seq) - seq));
    if (!older.length) return null;
  }
  return null;
}

/* ---------- clearing ---------- */

// Puts back what a clear took, before anything written since, and reads the chat's newest
// messages again; `kept` is the working copy the clear emptied.
function restoreHist(chat, taken, kept) {
  return taken.then((t) => putBack(chat, t)).then(() => enqueue(async () => {
    const now = windowOf(chat);
    keep(chat, await readBefore(chat, Infinity, OPEN_PAGE + now.length), kept, now);
    tellTabs(chat);
    histChanged(chat);
  }));
}

// Empties the chat in memory and in the database, older messages it did not hold included.
// Returns a function that undoes it, resolving once the chat holds its messages again.
export function clearHist(chatId) {
  const kept = windowOf(chatId);
  hist[chatId] = [];
  noOlder.add(chatId);
  const taken = takeChat(chatId);
  taken.catch(() => {});
  histSaved(chatId);
  return () => restoreHist(chatId, taken, kept);
}

/* ---------- start-up ---------- */

// Moves the old histories, reads every chat's summary, and listens to the other tabs. Resolves
// once the summaries are read; a database that cannot be opened leaves the old keys in place.
export async function openHistories() {
  // Kept storage is not evicted by the browser when the disk runs low.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  listenToTabs((chat) => reload(chat).catch(() => {}));
  for (const chat of legacyChats()) {
    await migrateChat(chat).catch(() => false);
    if (hist[chat]) await reload(chat).catch(() => {});
  }
  for (const s of await enqueue(readSummaries)) {
    setSummary(s);
    histSaved(s.chat);
  }
}
