/* Editing the last question of a bot chat: its text (and attachment) go back to the composer,
   and the next send from that chat replaces the question and everything after it. Escape in the
   composer, or opening a chat, gives the editing up. */

import { clearComposer, cur, focusComposer, setComposerText, updBtn } from '../chat-screen/index.js';
import { clearAtt, restoreAtt } from '../composer/index.js';
import { note } from '../render/index.js';
import { STORE_KEYS, hist, newUserMessage, saveHist, store } from '../store/index.js';
import { indexOfMessage } from './find-message.js';

const EDIT_NOTE = 'עריכת ההודעה האחרונה: השליחה תחליף אותה ואת התשובה שלה. Escape מבטל.';

// { k, m, b, chip } while a question is being edited, else null.
let editing = null;

// The text the composer gets back: an attachment sent alone has only its label as text.
function editableText(m) {
  const text = typeof m.text === 'string' ? m.text : '';
  return m.att && text === newUserMessage('', m.att, 'קובץ מצורף').text ? '' : text;
}

export function startEdit(k, m, b) {
  endEdit();
  const text = editableText(m);
  setComposerText(text);
  store.set(STORE_KEYS.draft(k), text);
  clearAtt();
  if (m.att) restoreAtt(m.att);
  b.classList.add('editing');
  editing = { k: k, m: m, b: b, chip: note(EDIT_NOTE) };
  updBtn();
  focusComposer();
}

export function isEditing() {
  return editing !== null && editing.k === cur;
}

export function endEdit() {
  if (!editing) return;
  editing.b.classList.remove('editing');
  if (editing.chip) editing.chip.remove();
  editing = null;
}

// Escape in the composer: the edited text and attachment go, the question stays as it was.
export function cancelEdit() {
  if (!editing) return;
  const k = editing.k;
  endEdit();
  clearComposer();
  clearAtt();
  store.set(STORE_KEYS.draft(k), '');
  updBtn();
}

// Before chat k sends: the question being edited and what followed it leave the history.
// Returns whether anything was taken away (the chat is then drawn again).
export function dropEdited(k) {
  if (!editing || editing.k !== k) return false;
  const { m } = editing;
  endEdit();
  const h = hist[k] || [];
  const at = indexOfMessage(h, m);
  if (at < 0) return false;
  h.splice(at);
  saveHist(k);
  return true;
}
