/* Direction of content: textDir reads a text's direction from its first letter; dirOfContent
   gives an element the direction of its first letter. (isolate, for a piece of text inside a line,
   is web/isolate.js.) */

const LETTER = /\p{L}/u;
// Letters of the right-to-left scripts (Hebrew, Arabic, Syriac, Thaana, N'Ko and their
// presentation forms); every other letter reads left to right.
const RTL_LETTER = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/;

// "rtl" or "ltr" from the first letter of the text, or "" when it has none.
function textDir(text) {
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
