/* Asking again: "try again" (a mark's button or a bubble's menu) asks once more for the answer
   to a question that failed, was stopped or lost its answer to a reload, and a new answer takes
   the place of an answer (a stopped one, or the last one); "continue", a cut answer's button,
   asks the bot to go on with an answer cut at the length limit. */

import { cur, pendingOf } from '../chat-screen/index.js';
import { dropMark } from '../render/index.js';
import { hist, saveHist } from '../store/index.js';
import { askAgain, dropUnsentText, sendPrivate } from './exchange.js';
import { isBotChat } from './state.js';

const CONTINUE_TEXT = 'המשך מהמקום שבו נקטעת.';

// The user message an answer (at index i of the history) answers.
function questionBefore(h, i) {
  for (let j = i - 1; j >= 0; j--) if (h[j].r === 'user') return h[j];
  return null;
}

// Asks again for the answer to m (a question, or the answer that gives way), shown in bubble b.
export function retry(k, m, b) {
  const h = hist[k];
  const i = h.indexOf(m);
  if (i < 0 || pendingOf(k)) return;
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
  dropUnsentText(k, question);
  askAgain(k, question);
}

export function onMark(action, m, b) {
  const k = cur;
  if (!isBotChat(k) || pendingOf(k)) return;
  if (action === 'continue') sendPrivate(CONTINUE_TEXT, null);
  else retry(k, m, b);
}
