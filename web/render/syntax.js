/* Code colouring: colourWhenSeen colours a code box's text once the box comes near the screen;
   colourCode does it at once. The grammar is the one the box's label names, else the one
   detected from the code; the coloured runs are elements holding text, styled by the theme. */

import hljs from 'highlight.js/lib/core';
import { appendCode } from './code-text.js';
import { whenNear } from './near.js';
import { GRAMMARS } from './syntax-languages.js';

for (const [name, grammar] of Object.entries(GRAMMARS)) hljs.registerLanguage(name, grammar);

// Longer code stays plain: colouring it would hold the page for longer than it helps.
const MAX_COLOURED = 100000;
// Detection reads the start of the code only; every grammar is tried on it.
const DETECT_SAMPLE = 2000;
// A detected language must score at least this, and this much more than the runner-up: short
// snippets often score alike in several grammars, and a wrong colouring misleads more than none.
const MIN_RELEVANCE = 5;
const MIN_LEAD = 2;

// ============================================================================
// Colouring
// ============================================================================

// The grammar for a box: its label's when known, none for an unknown label, else detected.
function grammarOf(code, lang) {
  if (lang) return hljs.getLanguage(lang) ? lang : '';
  const guess = hljs.highlightAuto(code.slice(0, DETECT_SAMPLE));
  const second = guess.secondBest ? guess.secondBest.relevance : 0;
  const sure = guess.relevance >= MIN_RELEVANCE && guess.relevance - second >= MIN_LEAD;
  return guess.language && sure ? guess.language : '';
}

// A token scope as a class: "title.function" → "hl-title"; embedded languages get none.
function scopeClass(scope) {
  if (!scope || scope.startsWith('language:')) return '';
  return 'hl-' + scope.split('.')[0];
}

// The highlighter's token tree as elements: each scope a span, each text run as code text.
function appendTree(parent, node) {
  for (const child of node.children) {
    if (typeof child === 'string') {
      appendCode(parent, child);
      continue;
    }
    const cls = scopeClass(child.scope);
    if (!cls) {
      appendTree(parent, child);
      continue;
    }
    const span = document.createElement('span');
    span.className = cls;
    appendTree(span, child);
    parent.appendChild(span);
  }
}

// Colours the code in `pre` (which holds it as plain code text); false when it stays plain.
function colourCode(pre, code, lang) {
  if (code.length > MAX_COLOURED || !code.trim()) return false;
  try {
    const name = grammarOf(code, lang);
    if (!name || name === 'plaintext') return false;
    // The token tree, not the library's markup: the page never parses markup from an answer.
    const tree = hljs.highlight(code, { language: name, ignoreIllegals: true })._emitter;
    if (!tree || !tree.rootNode) return false;
    const frag = document.createDocumentFragment();
    appendTree(frag, tree.rootNode);
    pre.replaceChildren(frag);
    pre.dataset.lang = hljs.getLanguage(name).name || name;
    return true;
  } catch (e) {
    return false;
  }
}

// ============================================================================
// Colouring on sight
// ============================================================================

export function colourWhenSeen(pre, code, lang) {
  if (code.length > MAX_COLOURED || !code.trim()) return;
  whenNear(pre, () => colourCode(pre, code, lang));
}
