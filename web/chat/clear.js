/* Clear chat: the history goes at once, and the note that says so carries an undo that puts it
   back for CLEAR_UNDO_MS (the whole history, older messages never drawn included); after that
   the note goes and the history is gone for good. */

import { cur, setSub } from '../chat-screen/index.js';
import { stopRun } from '../community/index.js';
import { note } from '../render/index.js';
import { chatEl } from '../shell/index.js';
import { clearHist, lastStored } from '../store/index.js';
import { showChat, showsMessages } from './messages.js';
import { idle } from './modes.js';

const CLEAR_UNDO_MS = 5000;
const CLEARED_NOTE = 'השיחה נוקתה.';
const UNDO_LABEL = 'ביטול';
const RESTORED_NOTE = 'השיחה שוחזרה.';

// The one clear that can still be undone: its chat, its undo, its note and its timer.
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
  const { k, restore } = undoable;
  dropUndo();
  restore().then(() => {
    if (cur !== k || !showsMessages()) return;
    showChat();
    setSub(idle(), false);
    note(RESTORED_NOTE);
  }).catch((e) => console.error(e));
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
  const removed = lastStored(k) !== null;
  const restore = clearHist(k);
  if (showsMessages()) showChat();
  setSub(idle(), false);
  if (!removed) return;
  undoable = { k, restore, chip: null, timer: setTimeout(dropUndo, CLEAR_UNDO_MS) };
  undoable.chip = undoNote();
}
