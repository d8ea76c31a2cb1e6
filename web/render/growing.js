/* An answer as it is written: growingAnswer adds the bot bubble of a message whose text is still
   coming and returns its `draw`, given the whole text and thinking so far. Finished blocks are
   built once, as they end; only the block being written is built again on each draw. The
   thinking a service streams sits in a folded line above the answer. */

import { chatEl } from '../shell/index.js';
import { bubble } from './bubble.js';
import { splitBlocks } from './chunks.js';
import { parseParts } from './parse.js';
import { appendParts } from './rich.js';

// Blocks are cut wherever a new one surely starts (chunks.js), never inside a fence or formula.
const EVERY_BLOCK = 1;

function thinkingLine() {
  const box = chatEl('details', 'think');
  box.hidden = true;
  box.append(chatEl('summary', '', 'מחשבות'), chatEl('div', 'thinkText'));
  box.lastChild.dir = 'auto';
  return box;
}

export function growingAnswer(m) {
  const b = bubble(Object.assign({}, m, { text: '' }));
  const stamp = b.querySelector('.mt');
  const think = thinkingLine();
  const done = chatEl('div', 'grown');
  const tail = chatEl('div', 'grown');
  b.insertBefore(think, stamp);
  b.insertBefore(done, stamp);
  b.insertBefore(tail, stamp);
  let settled = 0;
  let shownTail = null;
  let shownThinking = '';
  const build = (parent, text) => {
    if (appendParts(parent, parseParts(text), !!m.apk)) b.classList.add('hascode');
  };
  const draw = (text, thinking) => {
    if (thinking && thinking !== shownThinking) {
      think.hidden = false;
      think.lastChild.textContent = thinking;
      shownThinking = thinking;
    }
    const runs = splitBlocks(text.slice(settled), EVERY_BLOCK);
    if (runs.length > 1) {
      const ended = document.createDocumentFragment();
      for (const run of runs.slice(0, -1)) {
        build(ended, run);
        settled += run.length;
      }
      done.appendChild(ended);
      shownTail = null;
    }
    const rest = runs[runs.length - 1];
    if (rest === shownTail) return;
    const fresh = document.createDocumentFragment();
    build(fresh, rest);
    tail.replaceChildren(fresh);
    shownTail = rest;
  };
  return { el: b, draw: draw };
}
