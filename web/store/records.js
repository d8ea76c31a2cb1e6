// Records of the message model: ChatMessage and Attachment checks and the message the user sends.

export function isStoredObject(v) {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

// A stored entry that can be shown as a message: an object written by "user" or "bot".
export function isMessage(m) {
  return isStoredObject(m) && (m.r === 'user' || m.r === 'bot');
}

// The message text as a string, whatever a damaged record holds.
export function storedText(m) {
  const t = m && m.text;
  if (typeof t === 'string') return t;
  return typeof t === 'number' ? String(t) : '';
}

function storedAttName(att) {
  return isStoredObject(att) && typeof att.name === 'string' ? att.name : '';
}

// The user's message as sent from the composer; `fileLabel` words the text of a file sent alone,
// e.g. "קובץ מצורף" in bot and community chats, "קובץ" in contact chats.
export function newUserMessage(text, att, fileLabel) {
  return {
    r: 'user',
    text: text || (att ? '(' + fileLabel + ': ' + storedAttName(att) + ')' : ''),
    t: Date.now(),
    att: att || null,
  };
}
