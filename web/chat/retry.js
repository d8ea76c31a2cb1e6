/* The buttons of an answer's marks: "try again" asks once more for the answer to a question
   that failed, was stopped or lost its answer to a reload (a stopped answer gives way to the new
   one); "continue" asks the bot to go on with an answer cut at the length limit. */

import { cur, pendingOf } from '../chat-screen/index.js';
import { dropMark } from '../render/index.js';
import { hist, saveHist } from '../store/index.js';
import { askAgain, sendPrivate } from './exchange.js';
import { isBotChat } from './state.js';

const CONTINUE_TEXT = 'המשך מהמקום שבו נקטעת.';

// The user message an answer (at index i of the history) answers.
function questionBefore(h, i) {
  for (let j = i - 1; j >= 0; j--) if (h[j].r === 'user') return h[j];
  return null;
}

function retry(k, m, b) {
  const h = hist[k];
  const i = h.indexOf(m);
  if (i < 0) return;
  let question = m;
  if (m.r !== 'user') {
    question = questionBefore(h, i);
    if (!question) return;
    h.splice(i, 1);
    saveHist(k);
    b.remove();
  } else {
    dropMark(b);
    const err = b.nextElementSibling;
    if (err && err.classList.contains('err')) err.remove();
  }
  askAgain(k, question);
}

export function onMark(action, m, b) {
  const k = cur;
  if (!isBotChat(k) || pendingOf(k)) return;
  if (action === 'continue') sendPrivate(CONTINUE_TEXT, null);
  else retry(k, m, b);
}
