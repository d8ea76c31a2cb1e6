// Writing histories to the database. A saved chat writes only its messages that are not stored
// yet, one record each, the stored ones changed since (markChanged) again in their place, and
// deletes those taken out of its working copy; the working copy may hold only the chat's newest
// messages, so what it does not hold is left as it is. A chat emptied (cleared) is emptied in the
// database too. Every write also puts the chat's summary. Writes run one after another, in the
// order they were asked for; reads of older messages join the same line.
// A write that fails leaves its messages in memory, marked as not saved, until a later save
// succeeds.

import { BLOBS, CHATS, MESSAGES, chatRange, database } from './db.js';
import { toRecords } from './records-db.js';
import { readChat } from './read-db.js';
import {
  changed, failed, holdsLegacy, isSaved, isUnsaved, markChanged, markStored, seqOf, stored,
} from './saved-state.js';
import { setSummary } from './summaries.js';

export { isSaved, isUnsaved, markChanged, markStored };

// The sequence number a message is stored under, or undefined.
export function storedSeq(m) {
  return seqOf.get(m);
}

let saveState = () => {};

// `fn(chat, messages, error)` hears of every finished write: error is null when it succeeded.
export function onSaveState(fn) {
  saveState = fn;
}

let queue = Promise.resolve();

export function enqueue(job) {
  const run = queue.then(job);
  queue = run.catch(() => {});
  return run;
}

/* ---------- one write transaction ---------- */

// A write transaction whose failure its caller learns from a request or from tx.done, never as
// an unheard rejection of the other.
export function writeTx(db) {
  const tx = db.transaction([MESSAGES, BLOBS, CHATS], 'readwrite');
  tx.done.catch(() => {});
  return tx;
}

// The chat's next sequence number and message count as the transaction finds them. A chat
// stored before counts were kept has its messages counted once.
export async function chatMeta(tx, chat) {
  const meta = await tx.objectStore(CHATS).get(chat).catch(() => null);
  const next = meta && Number.isFinite(meta.next) ? meta.next : 0;
  const count = meta && Number.isFinite(meta.count)
    ? meta.count
    : await tx.objectStore(MESSAGES).count(chatRange(chat));
  return { next, count };
}

// Puts `messages` after the chat's last one; returns their sequence numbers.
export function putMessages(tx, chat, messages, meta) {
  const seqs = [];
  for (const m of messages) {
    // Its record holds what the message is now; a change made from here on is written later.
    changed.delete(m);
    const { rec, blob } = toRecords(chat, meta.next, m);
    // A failed transaction is reported once, by tx.done; its requests' own failures are not.
    tx.objectStore(MESSAGES).put(rec).catch(() => {});
    if (blob) tx.objectStore(BLOBS).put(blob).catch(() => {});
    seqs.push(meta.next++);
  }
  meta.count += messages.length;
  return seqs;
}

export function deleteChat(tx, chat, meta) {
  tx.objectStore(MESSAGES).delete(chatRange(chat)).catch(() => {});
  tx.objectStore(BLOBS).delete(chatRange(chat)).catch(() => {});
  meta.count = 0;
}

// Puts the chat's summary (its count and its last message as now stored) and returns it, for
// setSummary once the transaction has ended.
export async function putSummary(tx, chat, meta) {
  const c = await tx.objectStore(MESSAGES).openCursor(chatRange(chat), 'prev');
  const summary = {
    chat, next: meta.next, count: Math.max(0, meta.count),
    last: c ? { seq: c.value.seq, m: c.value.m } : null,
  };
  tx.objectStore(CHATS).put(summary).catch(() => {});
  return summary;
}

/* ---------- saving a working copy ---------- */

async function deleteMessages(tx, chat, seqs, meta) {
  for (const seq of seqs) {
    // Another tab may have taken it already; the count follows what was there.
    if ((await tx.objectStore(MESSAGES).getKey([chat, seq])) === undefined) continue;
    tx.objectStore(MESSAGES).delete([chat, seq]).catch(() => {});
    tx.objectStore(BLOBS).delete([chat, seq]).catch(() => {});
    meta.count--;
  }
}

async function writeChat(chat, list, rewrite) {
  const db = await database();
  const mine = stored[chat] || [];
  const kept = new Set(list.filter((m) => seqOf.has(m)).map((m) => seqOf.get(m)));
  // An emptied chat, and one whose old-key history has not finished moving, are written whole.
  const whole = rewrite || !list.length || holdsLegacy(list);
  const gone = whole ? [] : mine.filter((s) => !kept.has(s));
  const fresh = whole ? list : list.filter((m) => !seqOf.has(m));
  const edited = whole ? [] : list.filter((m) => seqOf.has(m) && changed.has(m));
  if (!whole && !fresh.length && !edited.length && !gone.length) return [];
  const tx = writeTx(db);
  const meta = await chatMeta(tx, chat);
  if (whole) deleteChat(tx, chat, meta);
  await deleteMessages(tx, chat, gone, meta);
  const seqs = putMessages(tx, chat, fresh, meta);
  // A change only touches a message's own fields, never its attachment's bytes. As above, its
  // mark goes as its record is made.
  for (const m of edited) {
    changed.delete(m);
    tx.objectStore(MESSAGES).put(toRecords(chat, seqOf.get(m), m).rec).catch(() => {});
  }
  let summary;
  try {
    summary = await putSummary(tx, chat, meta);
    await tx.done;
  } catch (e) {
    for (const m of edited) changed.add(m);
    throw e;
  }
  fresh.forEach((m, i) => {
    seqOf.set(m, seqs[i]);
    failed.delete(m);
  });
  stored[chat] = whole ? seqs : mine.filter((s) => kept.has(s)).concat(seqs);
  setSummary(summary);
  return fresh;
}

async function writeAndTell(chat, list, rewrite) {
  try {
    const written = await writeChat(chat, list, rewrite);
    if (written.length || !list.length) saveState(chat, written, null);
  } catch (e) {
    const lost = list.filter((m) => !seqOf.has(m));
    for (const m of lost) failed.add(m);
    saveState(chat, lost, e || new Error('write failed'));
  }
}

// Writes what the chat's working copy, as `current()` gives it when its turn comes, holds that
// the database does not. It is taken at that turn, not now: a copy read again from the database
// meanwhile (another tab wrote) is the one whose stored messages are compared, so nothing
// another tab wrote counts as taken out.
export function persistChat(chat, current) {
  return enqueue(() => writeAndTell(chat, current().slice(), false));
}

// Reads a chat from the database and writes what `merge(stored)` makes of it, in one turn of
// the queue, so that no other write comes between the two. `merge` answers null (nothing to
// write) or { list, rewrite }: the chat's messages in order, and whether new ones sit among the
// stored ones (the chat is then written again whole) rather than after them. `after()` runs in
// the same turn once the write has ended: the working copy is read again there, before any
// later write compares with it.
export function mergeIntoChat(chat, merge, after) {
  return enqueue(async () => {
    const plan = merge((await readChat(chat)) || []);
    if (!plan) return;
    await writeAndTell(chat, plan.list.slice(), plan.rewrite);
    await after();
  });
}

/* ---------- clearing with an undo ---------- */

// Empties the chat in the database; resolves to its records, for putBack.
export function takeChat(chat) {
  return enqueue(async () => {
    const db = await database();
    const tx = writeTx(db);
    const [recs, blobs, meta] = await Promise.all([
      tx.objectStore(MESSAGES).getAll(chatRange(chat)),
      tx.objectStore(BLOBS).getAll(chatRange(chat)),
      chatMeta(tx, chat),
    ]);
    deleteChat(tx, chat, meta);
    const summary = await putSummary(tx, chat, meta);
    await tx.done;
    stored[chat] = [];
    setSummary(summary);
    saveState(chat, [], null);
    return { recs, blobs };
  });
}

// Puts records taken by takeChat back under their own keys: before anything written since.
export function putBack(chat, taken) {
  return enqueue(async () => {
    const db = await database();
    const tx = writeTx(db);
    const meta = await chatMeta(tx, chat);
    for (const rec of taken.recs) tx.objectStore(MESSAGES).put(rec).catch(() => {});
    for (const blob of taken.blobs) tx.objectStore(BLOBS).put(blob).catch(() => {});
    meta.count += taken.recs.length;
    const summary = await putSummary(tx, chat, meta);
    await tx.done;
    setSummary(summary);
  });
}

// Waits for every write asked for so far.
export function settled() {
  return enqueue(() => {});
}
