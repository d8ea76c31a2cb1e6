// The per-chat summary the home list reads without opening a history: how many messages the
// chat holds and its last one (attachment bytes left in the database). The database keeps it
// beside each chat's next sequence number, written in the same transaction as the messages;
// this page keeps a copy of each, read at start-up and after every write.

import { seqOf } from './saved-state.js';

const summaries = {};

// `s` as the database holds it: { chat, count, last: { seq, m } | null }.
export function setSummary(s) {
  if (!s || typeof s.chat !== 'string') return;
  const last = s.last && s.last.m ? s.last.m : null;
  if (last) seqOf.set(last, s.last.seq);
  summaries[s.chat] = { count: Number.isFinite(s.count) ? s.count : 0, last };
}

// The chat's summary, or null before the database was read.
export function summaryOf(chat) {
  return summaries[chat] || null;
}
