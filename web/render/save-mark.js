// Whether a message is kept on the device, on its bubble: the tick of a user's message comes
// once it is stored, and a message whose write failed carries a mark that says so and tries
// again when pressed.

import { chatEl } from '../shell/index.js';
import { isUnsaved, retrySave } from '../store/index.js';

const UNSAVED_TEXT = 'לא נשמרה במכשיר · נסה שוב';

const drawn = new WeakMap();

function unsavedMark(chat) {
  const btn = chatEl('button', 'unsaved', UNSAVED_TEXT);
  btn.type = 'button';
  btn.addEventListener('click', () => retrySave(chat));
  return btn;
}

// Keeps the bubble `b` of `m` in chat `chat`, whose stamp `makeStamp(m)` draws, for later marks.
export function trackSaving(chat, m, b, makeStamp) {
  drawn.set(m, { chat, b, makeStamp });
  if (isUnsaved(m)) b.appendChild(unsavedMark(chat));
}

// Draws the stamp and mark of `m` again after a write ended.
export function showSaveState(m) {
  const d = drawn.get(m);
  if (!d || !d.b.isConnected) return;
  const stamp = d.b.querySelector(':scope > .mt');
  if (stamp) stamp.replaceWith(d.makeStamp(m));
  const mark = d.b.querySelector(':scope > .unsaved');
  if (mark) mark.remove();
  if (isUnsaved(m)) d.b.appendChild(unsavedMark(d.chat));
}
