/* The marks under an answer or a question that did not end well: an answer stopped by the user
   or cut at the service's length limit, a question whose answer failed or never came. Each mark
   says so in a line; its buttons ("try again", "continue") are handled by the chat, which gives
   its handler at start-up (onMarkAction). */

import { cur, pendingOf } from '../chat-screen/index.js';
import { chatEl } from '../shell/index.js';

let markAction = () => {};

// `fn(action, m)` runs when a mark's button is pressed: action 'retry' or 'continue'.
export function onMarkAction(fn) {
  markAction = fn;
}

const MARKS = {
  stopped: { text: 'התשובה נעצרה.', action: 'retry', label: 'נסה שוב' },
  cut: { text: 'התשובה נקטעה באורך המרבי.', action: 'continue', label: 'המשך' },
  failed: { text: 'לא התקבלה תשובה.', action: 'retry', label: 'נסה שוב' },
  lost: { text: 'לא הגיעה תשובה.', action: 'retry', label: 'נסה שוב' },
};

// The kind of mark a message carries, or ''.
function markOf(m) {
  if (m.r === 'user') {
    if (m.failed) return 'failed';
    if (m.stopped) return 'stopped';
    // Still marked as waiting with nothing on its way: the page was closed before the answer.
    return m.waiting && !pendingOf(cur) ? 'lost' : '';
  }
  return m.stopped ? 'stopped' : m.cut ? 'cut' : '';
}

// Adds the mark of `m` to its bubble `b` (before its time line), if it has one.
export function addMark(b, m) {
  const kind = markOf(m);
  if (!kind) return;
  const spec = MARKS[kind];
  const line = chatEl('div', 'mark ' + kind);
  line.dir = 'rtl';
  line.appendChild(chatEl('span', '', spec.text));
  const btn = chatEl('button', 'markBtn', spec.label);
  btn.type = 'button';
  btn.addEventListener('click', () => markAction(spec.action, m, b));
  line.appendChild(btn);
  const stamp = b.querySelector(':scope > .mt');
  b.insertBefore(line, stamp);
}

// Takes the mark (and its button) off a bubble, when its question is asked again.
export function dropMark(b) {
  const line = b.querySelector(':scope > .mark');
  if (line) line.remove();
}
