// Writing a backup: every chat the conversation database holds, read from it chat by chat, with
// every attachment's bytes, the settings and, when asked, the API keys. Each chat becomes a Blob
// of its own as soon as it is read, so the file is never one string in memory.

import { readStoredChat, storedChatIds } from '../store/index.js';
import { headerRecord, isBackupChat } from './format.js';
import { collectKeys } from './keys.js';
import { collectSettings } from './settings.js';

function line(record) {
  return JSON.stringify(record) + '\n';
}

async function chatPart(chat) {
  const messages = (await readStoredChat(chat)) || [];
  return { part: new Blob(messages.map((m) => line({ chat, m }))), messages };
}

// The backup as a Blob, with what it holds: { file, chats, messages, files, keys }.
export async function writeBackup(withKeys) {
  const keys = withKeys ? await collectKeys() : null;
  const parts = [line(headerRecord(!!keys)), line({ settings: collectSettings() })];
  if (keys) parts.push(line({ keys }));
  let chats = 0;
  let messages = 0;
  let files = 0;
  for (const chat of await storedChatIds()) {
    if (!isBackupChat(chat)) continue;
    const read = await chatPart(chat);
    if (!read.messages.length) continue;
    parts.push(read.part);
    chats++;
    messages += read.messages.length;
    files += read.messages.filter((m) => m.att && typeof m.att.data === 'string').length;
  }
  parts.push(line({ end: { messages } }));
  const file = new Blob(parts, { type: 'application/jsonl' });
  return { file, chats, messages, files, keys: keys ? Object.keys(keys).length : 0 };
}

// The file's name, with the day it was made.
export function backupName() {
  return 'vezizov-backup-' + new Date().toISOString().slice(0, 10) + '.jsonl';
}
