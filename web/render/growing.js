/* An answer as it is written: growingAnswer adds the bot bubble of a message whose text is still
   coming and returns its `draw`, given the whole text and thinking so far. Finished blocks are
   built once, as they end; only the block being written is built again on each draw. An answer
   that grows long goes on in chunks, as a long answer is built at once: the chunks that left the
   screen skip layout and paint, so a frame's work stays that of the last few blocks however long
   the answer grows. The list keeps to its end while the reader is there. The thinking a service
   streams sits in a folded line above the answer. */

import { chatEl } from '../shell/index.js';
import { bubble } from './bubble.js';
import { splitBlocks } from './chunks.js';
import { followEnd } from './follow.js';
import { parseParts } from './parse.js';
import { CHUNK, WHOLE_MAX, appendParts } from './rich.js';

// Blocks are cut wherever a new one surely starts (chunks.js), never inside a fence or formula.
const EVERY_BLOCK = 1;

function thinkingLine() {
  const box = chatEl('details', 'think');
  box.hidden = true;
  box.append(chatEl('summary', '', 'מחשבות'), chatEl('div', 'thinkText'));
  box.lastChild.dir = 'auto';
  return box;
}

// The thinking so far: only what was added since the last draw is added to the page.
function showThinking(think, shown, thinking) {
  if (!thinking || thinking === shown) return shown;
  think.hidden = false;
  const text = think.lastChild;
  if (shown && thinking.startsWith(shown)) text.append(thinking.slice(shown.length));
  else text.textContent = thinking;
  return thinking;
}

// The ended blocks of `text` after `from`: runs that a later line has shown to be whole. A cut
// is only made before a line that has ended, so the runs are those a draw of the finished text
// would cut, whichever pieces the text came in.
function endedRuns(text, from) {
  const lines = text.lastIndexOf('\n') + 1;
  if (lines <= from) return [];
  return splitBlocks(text.slice(from, lines), EVERY_BLOCK).slice(0, -1);
}

export function growingAnswer(m) {
  const b = bubble(Object.assign({}, m, { text: '' }));
  const stamp = b.querySelector('.mt');
  const think = thinkingLine();
  const tail = chatEl('div', 'grown');
  let chunk = chatEl('div', 'grown');
  b.insertBefore(think, stamp);
  b.insertBefore(chunk, stamp);
  b.insertBefore(tail, stamp);
  let settled = 0;
  let chunkChars = 0;
  let long = false;
  let shownTail = null;
  let shownThinking = '';
  const build = (parent, text) => {
    if (appendParts(parent, parseParts(text), !!m.apk)) b.classList.add('hascode');
  };
  // Past the size a finished answer is built in chunks at, the bubble turns long: what was
  // built so far is its first chunk, and every CHUNK characters of ended blocks start another.
  const turnLong = () => {
    long = true;
    b.classList.add('long');
    chunk.className = 'chunk';
    tail.className = 'chunk';
    chunkChars = CHUNK;
  };
  const settle = (runs) => {
    let ended = document.createDocumentFragment();
    for (const run of runs) {
      if (!long && settled + run.length > WHOLE_MAX) turnLong();
      if (long && chunkChars >= CHUNK) {
        chunk.appendChild(ended);
        ended = document.createDocumentFragment();
        chunk = chatEl('div', 'chunk');
        b.insertBefore(chunk, tail);
        chunkChars = 0;
      }
      build(ended, run);
      settled += run.length;
      chunkChars += run.length;
    }
    chunk.appendChild(ended);
  };
  const draw = (text, thinking) => {
    shownThinking = showThinking(think, shownThinking, thinking);
    const runs = endedRuns(text, settled);
    if (runs.length) {
      settle(runs);
      shownTail = null;
    }
    const rest = text.slice(settled);
    if (rest !== shownTail) {
      const fresh = document.createDocumentFragment();
      build(fresh, rest);
      tail.replaceChildren(fresh);
      shownTail = rest;
    }
    followEnd();
  };
  return { el: b, draw: draw };
}
