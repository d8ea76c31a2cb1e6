// The chats found by the words of their messages, for the chats tab: the stored messages are
// searched as the search text changes, and the list is drawn again when the answer comes.

import { refreshList } from '../shell/index.js';
import { searchGeneration, searchMessages } from '../store/index.js';

// The last answer: the text and store generation it was for, and its hits by chat.
let shown = { key: '', text: '', hits: new Map() };
let asked = '';

function keyOf(text) {
  return searchGeneration() + '\n' + text;
}

function ask(text, key) {
  asked = key;
  searchMessages(text).then((hits) => {
    if (asked !== key) return;
    shown = { key, text, hits: new Map(hits.map((h) => [h.chat, h])) };
    refreshList();
  }, () => {
    // A database that cannot be read finds nothing; the names are still searched.
    if (asked === key) asked = '';
  });
}

// Each chat with a message holding `text`: chat -> { seq, t, line }. Until the search for `text`
// ends, the last answer stands when it was for the same text (a message written since), else
// nothing is found yet.
export function messageHits(text) {
  if (!text) return new Map();
  const key = keyOf(text);
  if (shown.key !== key && asked !== key) ask(text, key);
  return shown.text === text ? shown.hits : new Map();
}
