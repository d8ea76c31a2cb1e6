// Reading messages back from the conversation database, attachments with their Base64: a whole
// chat, or its newest ones before a point. Each message read is noted
// as stored under its sequence number.

import { BLOBS, CHATS, MESSAGES, chatRange, database } from './db.js';
import { fromRecord } from './records-db.js';
import { seqOf } from './saved-state.js';

// The messages of `recs` (oldest first), each with its attachment's bytes from `blobs`.
async function toMessages(recs, blobs) {
  const blobBySeq = new Map(blobs.map((b) => [b.seq, b]));
  const out = [];
  for (const rec of recs) {
    const m = await fromRecord(rec, blobBySeq.get(rec.seq));
    seqOf.set(m, rec.seq);
    out.push(m);
  }
  return out;
}

// Every stored message of `chat`, oldest first; null for a chat the database has never held.
export async function readChat(chat) {
  const db = await database();
  const tx = db.transaction([MESSAGES, BLOBS, CHATS], 'readonly');
  const [meta, recs, blobs] = await Promise.all([
    tx.objectStore(CHATS).get(chat),
    tx.objectStore(MESSAGES).getAll(chatRange(chat)),
    tx.objectStore(BLOBS).getAll(chatRange(chat)),
  ]);
  if (!meta && !recs.length) return null;
  return toMessages(recs, blobs);
}

// The newest `n` stored messages of `chat` whose sequence number is below `before`, oldest first.
// Sequence numbers run without gaps where nothing was deleted, so the `n` numbers below the
// point are asked for in one request; a cursor reads on below them for what gaps left out.
export async function readBefore(chat, before, n) {
  const db = await database();
  const tx = db.transaction([MESSAGES, BLOBS, CHATS], 'readonly');
  const meta = await tx.objectStore(CHATS).get(chat);
  const top = Math.min(before, meta && Number.isFinite(meta.next) ? meta.next : Infinity);
  const from = Number.isFinite(top) && Number.isFinite(n) ? top - n : -Infinity;
  const recs = await tx.objectStore(MESSAGES)
    .getAll(IDBKeyRange.bound([chat, from], [chat, top], false, true));
  recs.reverse();
  if (recs.length < n && from > -Infinity) {
    const below = IDBKeyRange.bound([chat, -Infinity], [chat, from], false, true);
    let c = await tx.objectStore(MESSAGES).openCursor(below, 'prev');
    while (c && recs.length < n) {
      recs.push(c.value);
      if (recs.length < n) c = await c.continue();
    }
  }
  recs.reverse();
  const blobs = await Promise.all(recs.filter((r) => r.blob)
    .map((r) => tx.objectStore(BLOBS).get([chat, r.seq])));
  return toMessages(recs, blobs.filter(Boolean));
}

// Every chat's summary record.
export async function readSummaries() {
  const db = await database();
  return db.getAll(CHATS);
}

// One chat's summary record, or undefined.
export async function readSummary(chat) {
  const db = await database();
  return db.get(CHATS, chat);
}

// The ids of every chat the database holds.
export async function storedChats() {
  const db = await database();
  return db.getAllKeys(CHATS);
}
