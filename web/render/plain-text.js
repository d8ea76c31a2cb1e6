/* An answer as a line of plain text: plainLine gives the words a reader sees in a rendered
   answer (no Markdown markers, formulas as their TeX, code as its text), on one line, for the
   home list's previews; plainText does the same for a whole answer. */

import { parseMarkdown } from './markdown.js';
import { parseParts } from './parse.js';

// A preview line shows a few dozen characters; the start of the answer is plenty for it.
const SOURCE_MAX = 600;
// Lines already made, by the start of their answer: the list is redrawn after every message.
const MADE_MAX = 500;
const made = new Map();
// A task's box at the start of a list item, shown as the box the reader sees.
const TASK_MARK = /^\[([ xX])\](?: |$)/;

// The words of an inline token's children as a reader sees them.
function inlineWords(children) {
  let s = '';
  for (const c of children) {
    if (c.type === 'softbreak' || c.type === 'hardbreak') s += ' ';
    else if (c.type === 'text' || c.type === 'code_inline' || c.type === 'math_inline' ||
      c.type === 'image') s += c.content;
  }
  return s;
}

function wordsOf(text) {
  const out = [];
  for (const p of parseParts(text)) {
    if (p.t === 'code') {
      out.push(p.v);
      continue;
    }
    const tokens = parseMarkdown(p.v);
    for (let i = 0; i < tokens.length; i++) {
      const t = tokens[i];
      if (t.type === 'inline') {
        const words = inlineWords(t.children);
        const inItem = i >= 2 && tokens[i - 2].type === 'list_item_open';
        out.push(inItem ? words.replace(TASK_MARK, (m, x) => (x === ' ' ? '☐ ' : '☑ ')) : words);
      } else if (t.type === 'fence' || t.type === 'code_block' || t.type === 'math_block') {
        out.push(t.content);
      }
    }
  }
  return out.join(' ').replace(/\s+/g, ' ').trim();
}

// The whole answer as a reader sees it, on one line (the call shows and speaks it).
export function plainText(text) {
  return wordsOf(String(text == null ? '' : text));
}

export function plainLine(text) {
  const head = String(text == null ? '' : text).slice(0, SOURCE_MAX);
  let line = made.get(head);
  if (line === undefined) {
    line = wordsOf(head);
    if (made.size >= MADE_MAX) made.clear();
    made.set(head, line);
  }
  return line;
}
