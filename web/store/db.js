// The conversation database: one record per message (keyed by chat and a sequence number that
// grows per chat), attachment bytes as Blobs in a store of their own under the same key, and one
// record per chat holding its next sequence number. Opened once, on first use.

import { openDB } from 'idb';

const DB_NAME = 'vezizov';
const DB_VERSION = 1;

export const MESSAGES = 'messages';
export const BLOBS = 'blobs';
export const CHATS = 'chats';

let opening = null;

export function database() {
  if (!opening) {
    opening = openDB(DB_NAME, DB_VERSION, {
      upgrade(db) {
        db.createObjectStore(MESSAGES, { keyPath: ['chat', 'seq'] });
        db.createObjectStore(BLOBS, { keyPath: ['chat', 'seq'] });
        db.createObjectStore(CHATS, { keyPath: 'chat' });
      },
    });
    // A database that cannot be opened (private mode, a blocked profile) is tried again later.
    opening.catch(() => { opening = null; });
  }
  return opening;
}

// Every key of one chat, oldest first.
export function chatRange(chat) {
  return IDBKeyRange.bound([chat, -Infinity], [chat, Infinity]);
}
