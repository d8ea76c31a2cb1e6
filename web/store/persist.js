// Writing histories to the database. A saved chat writes only its messages that are not stored
// yet, one record each, and the stored ones changed since (markChanged) again in their place; a
// chat whose stored messages were taken away or reordered (clear, its undo) is written again
// whole. Writes run one after another, in the order they were asked for.
// A write that fails leaves its messages in memory, marked as not saved, until a later save
// succeeds.

import { BLOBS, CHATS, MESSAGES, chatRange, database } from './db.js';
import { contentKey, fromRecord, toRecords } from './records-db.js';

const seqOf = new WeakMap();
const failed = new WeakSet();
const changed = new WeakSet();
// The sequence numbers this page knows to be stored, per chat, in order.
const stored = {};

let saveState = () => {};

// `fn(chat, messages, error)` hears of every finished write: error is null when it succeeded.
export function onSaveState(fn) {
  saveState = fn;
}

// Messages read from the old local-storage key are stored there until they are moved.
const storedElsewhere = new WeakSet();

export function markStored(m) {
  storedElsewhere.add(m);
}

export function isSaved(m) {
  return seqOf.has(m) || storedElsewhere.has(m);
}

// The sequence number a message is stored under, or undefined.
export function storedSeq(m) {
  return seqOf.get(m);
}

export function isUnsaved(m) {
  return failed.has(m);
}

// A message whose fields changed after it was stored: the next write of its chat puts it again.
export function markChanged(m) {
  changed.add(m);
}

let queue = Promise.resolve();

export function enqueue(job) {
  const run = queue.then(job);
  queue = run.catch(() => {});
  return run;
}

function sameSeqs(a, b) {
  return a.length === b.length && a.every((s, i) => s === b[i]);
}

async function nextSeq(tx, chat) {
  const meta = await tx.objectStore(CHATS).get(chat).catch(() => null);
  return meta && Number.isFinite(meta.next) ? meta.next : 0;
}

export async function putMessages(tx, chat, messages) {
  let seq = await nextSeq(tx, chat);
  const seqs = [];
  for (const m of messages) {
    // Its record holds what the message is now; a change made from here on is written later.
    changed.delete(m);
    const { rec, blob } = toRecords(chat, seq, m);
    // A failed transaction is reported once, by tx.done; its requests' own failures are not.
    tx.objectStore(MESSAGES).put(rec).catch(() => {});
    if (blob) tx.objectStore(BLOBS).put(blob).catch(() => {});
    seqs.push(seq++);
  }
  tx.objectStore(CHATS).put({ chat, next: seq }).catch(() => {});
  return seqs;
}

// A write transaction whose failure its caller learns from a request or from tx.done, never as
// an unheard rejection of the other.
export function writeTx(db) {
  const tx = db.transaction([MESSAGES, BLOBS, CHATS], 'readwrite');
  tx.done.catch(() => {});
  return tx;
}

async function writeChat(chat, list, rewrite) {
  const db = await database();
  const known = list.filter((m) => seqOf.has(m)).map((m) => seqOf.get(m));
  // Messages still from the old key (their move has not ended) are written with the whole chat.
  const whole = rewrite || !sameSeqs(known, stored[chat] || []) ||
    list.some((m) => !seqOf.has(m) && storedElsewhere.has(m));
  const fresh = whole ? list : list.filter((m) => !seqOf.has(m));
  const edited = whole ? [] : list.filter((m) => seqOf.has(m) && changed.has(m));
  if (!whole && !fresh.length && !edited.length) return [];
  const tx = writeTx(db);
  if (whole) {
    tx.objectStore(MESSAGES).delete(chatRange(chat)).catch(() => {});
    tx.objectStore(BLOBS).delete(chatRange(chat)).catch(() => {});
  }
  const seqs = await putMessages(tx, chat, fresh);
  // A change only touches a message's own fields, never its attachment's bytes. As above, its
  // mark goes as its record is made.
  for (const m of edited) {
    changed.delete(m);
    tx.objectStore(MESSAGES).put(toRecords(chat, seqOf.get(m), m).rec).catch(() => {});
  }
  try {
    await tx.done;
  } catch (e) {
    for (const m of edited) changed.add(m);
    throw e;
  }
  fresh.forEach((m, i) => {
    seqOf.set(m, seqs[i]);
    failed.delete(m);
  });
  stored[chat] = whole ? seqs : (stored[chat] || []).concat(seqs);
  return fresh;
}

async function writeAndTell(chat, snapshot, rewrite) {
  try {
    const written = await writeChat(chat, snapshot, rewrite);
    if (written.length || !snapshot.length) saveState(chat, written, null);
  } catch (e) {
    const lost = snapshot.filter((m) => !seqOf.has(m));
    for (const m of lost) failed.add(m);
    saveState(chat, lost, e || new Error('write failed'));
  }
}

// Writes what `list`, the chat's working copy now, holds that the database does not.
export function persistChat(chat, list) {
  const snapshot = list.slice();
  return enqueue(() => writeAndTell(chat, snapshot, false));
}

// Reads a chat from the database and writes what `merge(stored)` makes of it, in one turn of
// the queue, so that no other write comes between the two. `merge` answers null (nothing to
// write) or { list, rewrite }: the chat's messages in order, and whether new ones sit among the
// stored ones (the chat is then written again whole) rather than after them.
export function mergeIntoChat(chat, merge) {
  return enqueue(async () => {
    const plan = merge((await readChat(chat)) || []);
    if (plan) await writeAndTell(chat, plan.list.slice(), plan.rewrite);
  });
}

/* ---------- reading ---------- */

// Every stored message of `chat`, oldest first, attachments with their Base64; null for a chat
// the database has never held.
export async function readChat(chat) {
  const db = await database();
  const tx = db.transaction([MESSAGES, BLOBS, CHATS], 'readonly');
  const [meta, recs, blobs] = await Promise.all([
    tx.objectStore(CHATS).get(chat),
    tx.objectStore(MESSAGES).getAll(chatRange(chat)),
    tx.objectStore(BLOBS).getAll(chatRange(chat)),
  ]);
  if (!meta && !recs.length) return null;
  const blobBySeq = new Map(blobs.map((b) => [b.seq, b]));
  const out = [];
  for (const rec of recs) {
    const m = await fromRecord(rec, blobBySeq.get(rec.seq));
    seqOf.set(m, rec.seq);
    out.push(m);
  }
  return out;
}

// Loads `chat` from the database as this page's stored state of it: the messages read, with
// any message of `kept` (the working copy) that is not stored yet appended after them.
export async function loadChat(chat, kept) {
  const rows = (await readChat(chat)) || [];
  stored[chat] = rows.map((m) => seqOf.get(m));
  const have = new Set(rows.map(contentKey));
  const unsaved = (kept || []).filter((m) => !seqOf.has(m) && !have.has(contentKey(m)));
  return rows.concat(unsaved);
}

// The ids of every chat the database holds.
export async function storedChats() {
  const db = await database();
  return db.getAllKeys(CHATS);
}

// Waits for every write asked for so far.
export function settled() {
  return enqueue(() => {});
}
