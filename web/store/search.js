// Search inside messages. The index holds every stored message's folded text per chat; it is read
// from the conversation database on the first search, and a chat written since (this tab or
// another) is read again before the next one, so a search never decodes attachments or scans
// the database whole more than once.

import { MESSAGES, chatRange, database } from './db.js';
import { fold } from './fold.js';
import { storedText } from './records.js';

// chat -> [{ seq, t, text, folded }], oldest first.
const index = new Map();
const stale = new Set();
let built = false;
let generation = 0;
let refreshing = null;

// A chat's stored messages changed: its part of the index is read again before the next search.
export function markSearchStale(chat) {
  stale.add(chat);
  generation++;
}

// Grows with every change the index has not read yet, so a caller can tell a result went old.
export function searchGeneration() {
  return generation;
}

function entryOf(rec) {
  const text = storedText(rec.m);
  return { seq: rec.seq, t: rec.m && rec.m.t, text, folded: fold(text) };
}

function fill(recs) {
  for (const rec of recs) {
    if (!index.has(rec.chat)) index.set(rec.chat, []);
    index.get(rec.chat).push(entryOf(rec));
  }
}

async function readIndex() {
  const db = await database();
  if (!built) {
    // Changes that arrive while the whole store is read are read again next time.
    stale.clear();
    fill(await db.getAll(MESSAGES));
    built = true;
    return;
  }
  const chats = [...stale];
  stale.clear();
  for (const chat of chats) {
    index.delete(chat);
    fill(await db.getAll(MESSAGES, chatRange(chat)));
  }
}

// One read at a time: a search asked for during a read waits for it.
function refresh() {
  if (!refreshing) refreshing = readIndex().finally(() => { refreshing = null; });
  return refreshing;
}

// Reads the index ahead of a search (the user is about to type one).
export function prepareSearch() {
  refresh().catch(() => {});
}

// The line of `text` that holds the folded query.
function matchingLine(text, query) {
  const lines = text.split('\n');
  return (lines.find((l) => fold(l).includes(query)) || text).trim();
}

// For every chat with a message that holds `query` (folded), its newest such message:
// [{ chat, seq, t, line }], where line is the message's line that holds it.
export async function searchMessages(query) {
  const q = fold(String(query)).trim();
  if (!q) return [];
  await refresh();
  const hits = [];
  for (const [chat, entries] of index) {
    for (let i = entries.length - 1; i >= 0; i--) {
      const e = entries[i];
      if (!e.folded.includes(q)) continue;
      hits.push({ chat, seq: e.seq, t: e.t, line: matchingLine(e.text, q) });
      break;
    }
  }
  return hits;
}
