// Messages as the database holds them and back: an image's Base64 becomes a Blob of its own,
// and the message record keeps every other field as written.

import { apkB64d, blobBase64 } from '../apk/index.js';
import { isStoredObject } from './records.js';

function hasBytes(att) {
  return isStoredObject(att) && typeof att.data === 'string' && att.data !== '';
}

// The message record and, for an attachment with bytes, the Blob record. Base64 that does not
// decode stays in the record as text, so nothing the user had is dropped.
export function toRecords(chat, seq, m) {
  const rec = { chat, seq, m };
  if (!hasBytes(m.att)) return { rec, blob: null };
  let bytes;
  try {
    bytes = apkB64d(m.att.data);
  } catch (_) {
    return { rec, blob: null };
  }
  const { data, ...rest } = m.att;
  rec.m = { ...m, att: rest };
  rec.blob = true;
  const blob = new Blob([bytes], { type: typeof m.att.mime === 'string' ? m.att.mime : '' });
  return { rec, blob: { chat, seq, blob } };
}

// The message of a record, its attachment's Base64 put back from `blob`.
export async function fromRecord(rec, blob) {
  if (!rec.blob || !blob) return rec.m;
  const data = await blobBase64(blob.blob);
  return { ...rec.m, att: { ...rec.m.att, data } };
}

// What makes two messages the same one, when a history is merged into the database again.
export function contentKey(m) {
  const att = isStoredObject(m.att) ? m.att : null;
  return JSON.stringify([m.t, m.r, m.who || '', m.text, att ? att.name : null]);
}
