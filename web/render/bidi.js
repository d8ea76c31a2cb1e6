/* Direction helpers: isolate keeps a piece of text in its own reading order wherever it is
   inserted into other text; dirOfContent gives an element the direction of its first letter. */

// First strong isolate and pop directional isolate: the text between them takes the direction
// of its own first letter and does not reorder the text around it.
const FSI = '\u2068';
const PDI = '\u2069';

// The isolate controls inside the value itself are dropped, so it cannot end its isolation early.
const ISOLATE_CONTROLS = /[\u2066-\u2069]/g;

export function isolate(text) {
  return FSI + String(text == null ? '' : text).replace(ISOLATE_CONTROLS, '') + PDI;
}

// Fills `el` with `text`, each isolated piece of it (see isolate) as a bdi element without its
// two controls, so the page shows the same order and reads back the plain text.
export function fillIsolated(el, text) {
  const s = String(text == null ? '' : text);
  let at = 0;
  for (;;) {
    const open = s.indexOf(FSI, at);
    const close = open < 0 ? -1 : s.indexOf(PDI, open + 1);
    if (close < 0) break;
    if (open > at) el.append(s.slice(at, open));
    const bdi = document.createElement('bdi');
    bdi.textContent = s.slice(open + 1, close);
    el.appendChild(bdi);
    at = close + 1;
  }
  if (at < s.length) el.append(s.slice(at));
}

const LETTER = /\p{L}/u;
// Letters of the right-to-left scripts (Hebrew, Arabic, Syriac, Thaana, N'Ko and their
// presentation forms); every other letter reads left to right.
const RTL_LETTER = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/;

// "rtl" or "ltr" from the first letter of the text, or "" when it has none.
export function textDir(text) {
  const m = LETTER.exec(text);
  if (!m) return '';
  return RTL_LETTER.test(m[0]) ? 'rtl' : 'ltr';
}

// Sets the element's direction from its first letter, as dir="auto" finds it but looking into
// the blocks inside: node by node, so a long block stops at its first word, and skipping the
// inline pieces that have a direction of their own (code, formulas, addresses). An element
// without letters keeps its surroundings' direction.
const BLOCKS = new Set(['P', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'LI', 'UL', 'OL', 'BLOCKQUOTE',
  'TABLE', 'THEAD', 'TBODY', 'TR', 'TH', 'TD']);

function skipDirected(node) {
  return node.nodeType === 1 && node.hasAttribute('dir') && !BLOCKS.has(node.tagName)
    ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
}

export function dirOfContent(el) {
  const walk = document.createTreeWalker(el, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT,
    skipDirected);
  for (let n = walk.nextNode(); n; n = walk.nextNode()) {
    const d = n.nodeType === 3 ? textDir(n.data) : '';
    if (d) {
      el.dir = d;
      return;
    }
  }
}
