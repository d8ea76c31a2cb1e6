// Reading a backup back. The file is read twice: first checked whole (ours, a version this page
// reads, not cut, every record sound), so a refused file changes nothing; then taken in, the
// settings and keys first, then each chat's messages merged into what the profile holds.

import { mergeMessages } from '../store/index.js';
import {
  BackupError, DAMAGED, FORMAT, MAX_FILE, MAX_LINE, NOT_OURS, VERSION, isBackupChat,
  isBackupMessage, newerText, tooBigText,
} from './format.js';
import { applyKeys } from './keys.js';
import { fileLines } from './lines.js';
import { applySettings } from './settings.js';

// Messages merged at a time: a chat's batch is written before the next is read.
const BATCH = 2000;

function parse(text, error) {
  try {
    return JSON.parse(text);
  } catch (_) {
    throw new BackupError(error);
  }
}

function isObject(v) {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

function checkHeader(text) {
  // A file cut inside its first line still names the format at its start.
  const h = parse(text, text.startsWith('{"format":"' + FORMAT + '"') ? DAMAGED : NOT_OURS);
  if (!isObject(h) || h.format !== FORMAT || !Number.isInteger(h.version) || h.version < 1) {
    throw new BackupError(NOT_OURS);
  }
  if (h.version > VERSION) throw new BackupError(newerText(h.version));
}

// What a record after the header is: 'settings', 'keys', 'message' or 'end'; a record of no
// known kind, or a kind with a damaged body, refuses the file.
function kindOf(rec) {
  if (!isObject(rec)) return null;
  if (isObject(rec.settings)) return 'settings';
  if (isObject(rec.keys)) return 'keys';
  if (isObject(rec.end) && Number.isInteger(rec.end.messages)) return 'end';
  if (isBackupChat(rec.chat) && isBackupMessage(rec.m)) return 'message';
  return null;
}

// Each record of the file after its header, checked: { kind, rec }.
async function* records(file) {
  let first = true;
  let ended = false;
  let messages = 0;
  const error = () => (first ? NOT_OURS : DAMAGED);
  for await (const text of fileLines(file, MAX_LINE, error)) {
    if (first) {
      checkHeader(text);
      first = false;
      continue;
    }
    if (text === '') continue;
    const rec = parse(text, DAMAGED);
    const kind = kindOf(rec);
    if (!kind || ended) throw new BackupError(DAMAGED);
    if (kind === 'end') {
      if (rec.end.messages !== messages) throw new BackupError(DAMAGED);
      ended = true;
    } else if (kind === 'message') {
      messages++;
    }
    yield { kind, rec };
  }
  if (first) throw new BackupError(NOT_OURS);
  if (!ended) throw new BackupError(DAMAGED);
}

async function check(file) {
  if (file.size > MAX_FILE) throw new BackupError(tooBigText(file.size));
  let messages = 0;
  for await (const { kind } of records(file)) if (kind === 'message') messages++;
  return messages;
}

// Takes a checked backup in; answers what was done.
async function take(file) {
  const done = { chats: new Set(), added: 0, present: 0, contacts: 0, settings: 0, keys: 0 };
  let batch = { chat: null, messages: [] };
  const flush = async () => {
    if (!batch.messages.length) return;
    const r = await mergeMessages(batch.chat, batch.messages);
    if (r.added) done.chats.add(batch.chat);
    done.added += r.added;
    done.present += r.present;
    batch = { chat: null, messages: [] };
  };
  for await (const { kind, rec } of records(file)) {
    if (kind === 'settings') {
      const r = applySettings(rec.settings);
      done.contacts += r.contacts;
      done.settings += r.taken;
    } else if (kind === 'keys') {
      done.keys += await applyKeys(rec.keys);
    } else if (kind === 'message') {
      if (batch.chat !== rec.chat || batch.messages.length >= BATCH) await flush();
      batch.chat = rec.chat;
      batch.messages.push(rec.m);
    }
  }
  await flush();
  return { ...done, chats: done.chats.size };
}

// Checks `file` whole, then takes it in: { chats, added, present, contacts, settings, keys }.
// A file that is refused throws a BackupError with the user's words, having changed nothing.
export async function readBackup(file) {
  await check(file);
  return take(file);
}
