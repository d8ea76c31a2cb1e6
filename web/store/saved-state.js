// What this page knows of each message's place in the conversation database: the sequence
// number of every stored message it holds, the messages whose write failed, those changed since
// they were stored, those still kept under the old local-storage key; and per chat, the sequence
// numbers of the stored messages its working copy holds, oldest first.

export const seqOf = new WeakMap();
export const failed = new WeakSet();
export const changed = new WeakSet();
export const storedElsewhere = new WeakSet();
export const stored = {};

// Messages read from the old local-storage key are stored there until they are moved.
export function markStored(m) {
  storedElsewhere.add(m);
}

export function isSaved(m) {
  return seqOf.has(m) || storedElsewhere.has(m);
}

export function isUnsaved(m) {
  return failed.has(m);
}

// A message whose fields changed after it was stored: the next write of its chat puts it again.
export function markChanged(m) {
  changed.add(m);
}

// Whether `list` still holds messages read from the old key that the database has not taken.
export function holdsLegacy(list) {
  return list.some((m) => !seqOf.has(m) && storedElsewhere.has(m));
}
