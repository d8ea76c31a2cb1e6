/* Formulas as MathML: mathEl renders one TeX formula into an element the browser lays out
   natively (no fonts or styles of its own); a formula that does not parse stays as its source
   text. */

import temml from 'temml';

// Built elements by source, cloned on reuse: a chat re-rendered on opening repeats its formulas.
const MADE_MAX = 500;
const made = new Map();

// Commands that reach outside the formula (links, pictures, classes, styles, ids) stay off, and
// expansion is bounded so a formula cannot loop.
const TEMML_OPTIONS = { throwOnError: true, trust: false, maxExpand: 1000, maxSize: 50 };

function render(tex, display) {
  const holder = document.createElement(display ? 'div' : 'span');
  holder.className = display ? 'math mathd' : 'math';
  temml.render(tex, holder, { ...TEMML_OPTIONS, displayMode: display });
  return holder;
}

// `source` is the formula as written, delimiters included, shown when it does not parse.
export function mathEl(tex, display, source) {
  const key = (display ? 'D' : 'I') + tex;
  let el = made.get(key);
  if (!el) {
    try {
      el = render(tex, display);
    } catch (e) {
      el = document.createElement('span');
      el.className = 'mathsrc';
      el.textContent = source;
    }
    if (made.size >= MADE_MAX) made.clear();
    made.set(key, el);
  }
  const copy = el.cloneNode(true);
  // Formulas read left to right whatever the text around them.
  copy.dir = 'ltr';
  return copy;
}
