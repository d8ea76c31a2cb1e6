// The backup file: its name and version, the limits a file read back must keep, the records of
// each line and the words of every way a file can be refused. A backup is UTF-8 text, one JSON
// record a line:
//   {"format":"vezizov-backup","version":1,"exported":"<ISO time>","apiKeys":<bool>}
//   {"settings":{"<storage name>":<value>,...}}
//   {"keys":{"<bot>":"<plain key>",...}}          only when the user asked for the keys
//   {"chat":"<chat id>","m":<message, an attachment's bytes as Base64 in att.data>}   one a message
//   {"end":{"messages":<count>}}
// The end record tells a whole file from a cut one.

import { KEYS } from '../gateway/index.js';
import { isMessage, isStoredObject } from '../store/index.js';

export const FORMAT = 'vezizov-backup';
export const VERSION = 1;

const MB = 1024 * 1024;
// A larger file is refused before a byte of it is read.
export const MAX_FILE = 160 * MB;
export const MAX_FILE_MB = MAX_FILE / MB;
// The longest line: a message with the largest attachment the composer takes, in Base64.
export const MAX_LINE = 16 * MB;

// A refused file, with the words the user reads.
export class BackupError extends Error {}

export const NOT_OURS = 'הקובץ שנבחר אינו קובץ גיבוי של Vezizov AI. לא שונה דבר.';
export const DAMAGED =
  'קובץ הגיבוי קטוע או פגום (אולי ההורדה או ההעתקה שלו לא הושלמו). לא שונה דבר.';

export function newerText(version) {
  return 'קובץ הגיבוי נוצר בגרסה חדשה יותר של Vezizov AI (תבנית ' + version + ', וכאן ' +
    VERSION + '). עדכנו את האפליקציה ונסו שוב. לא שונה דבר.';
}

export function tooBigText(bytes) {
  return 'הקובץ גדול מדי לייבוא (' + Math.round(bytes / MB) + ' MB; לכל היותר ' + MAX_FILE_MB +
    ' MB). לא שונה דבר.';
}

export function headerRecord(apiKeys) {
  return { format: FORMAT, version: VERSION, exported: new Date().toISOString(), apiKeys };
}

// A chat a backup may hold: a bot, the community or a contact's chat.
export function isBackupChat(id) {
  return typeof id === 'string' &&
    (KEYS.includes(id) || id === 'community' || (id.startsWith('contact:') && id.length > 8));
}

// A message a backup may hold: a message record with its time and text; an attachment, when
// there is one, an object whose data (when present) is text.
export function isBackupMessage(m) {
  if (!isMessage(m) || !Number.isFinite(m.t) || typeof m.text !== 'string') return false;
  if (m.att === undefined || m.att === null) return true;
  return isStoredObject(m.att) && (m.att.data === undefined || typeof m.att.data === 'string');
}
