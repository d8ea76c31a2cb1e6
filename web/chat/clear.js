/* Clear chat: the history goes at once, and the note that says so carries an undo that puts it
   back for CLEAR_UNDO_MS; after that the note goes and the history is gone for good. */

import { cur, setSub } from '../chat-screen/index.js';
import { stopRun } from '../community/index.js';
import { note } from '../render/index.js';
import { chatEl } from '../shell/index.js';
import { hist, saveHist } from '../store/index.js';
import { showChat, showsMessages } from './messages.js';
import { idle } from './modes.js';

const CLEAR_UNDO_MS = 5000;
const CLEARED_NOTE = 'השיחה נוקתה.';
const UNDO_LABEL = 'ביטול';
const RESTORED_NOTE = 'השיחה שוחזרה.';

// The one clear that can still be undone: its chat, the messages it removed, its note, its timer.
let undoable = null;

function dropUndo() {
  if (!undoable) return;
  clearTimeout(undoable.timer);
  if (undoable.chip) undoable.chip.remove();
  undoable = null;
}

// Messages stored since the clear (an answer that was pending) stay, after the restored ones.
function undoClear() {
  if (!undoable) return;
  const { k, removed } = undoable;
  dropUndo();
  hist[k] = removed.concat(Array.isArray(hist[k]) ? hist[k] : []);
  saveHist(k);
  if (cur !== k || !showsMessages()) return;
  showChat();
  setSub(idle(), false);
  note(RESTORED_NOTE);
}

function undoNote() {
  const chip = note(CLEARED_NOTE);
  if (!chip) return null;
  chip.classList.add('undo');
  const b = chatEl('button', 'undoBtn', UNDO_LABEL);
  b.type = 'button';
  b.addEventListener('click', (e) => {
    e.stopPropagation();
    undoClear();
  });
  chip.append(' ', b);
  return chip;
}

export function clearChat() {
  if (cur === null) return;
  dropUndo();
  stopRun();
  const k = cur;
  const removed = Array.isArray(hist[k]) ? hist[k] : [];
  hist[k] = [];
  saveHist(k);
  if (showsMessages()) showChat();
  setSub(idle(), false);
  if (!removed.length) return;
  undoable = { k, removed, chip: null, timer: setTimeout(dropUndo, CLEAR_UNDO_MS) };
  undoable.chip = undoNote();
}
