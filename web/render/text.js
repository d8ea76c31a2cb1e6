/* Text into elements: fillText fills a block with a text as text nodes, breakable even where the
   text has no white space for thousands of characters. */

// A run of this many characters without white space gets a line-break opportunity after it:
// the browser's line breaker reshapes the rest of an unbreakable run at every line, which turns
// one huge word (a hostile or broken answer) into minutes of layout.
const LONG_RUN = 1000;

// A run of LONG_RUN or more characters without white space, found only where a run starts (the
// look-behind), so each run is read once and the search stays linear.
const LONG_RUN_RE = new RegExp(`(?<![^ \\n\\t\\r\\f])[^ \\n\\t\\r\\f]{${LONG_RUN},}`, 'g');

// Fills a text block: the text as text nodes, with an empty <wbr> after every LONG_RUN
// characters of an unbroken run. The text itself (and so what a copy takes) is unchanged.
export function fillText(block, text) {
  if (text.length <= LONG_RUN) {
    block.appendChild(document.createTextNode(text));
    return;
  }
  let from = 0;
  LONG_RUN_RE.lastIndex = 0;
  for (let m = LONG_RUN_RE.exec(text); m; m = LONG_RUN_RE.exec(text)) {
    const end = m.index + m[0].length;
    for (let at = m.index + LONG_RUN; at <= end; at += LONG_RUN) {
      block.append(document.createTextNode(text.slice(from, at)), document.createElement('wbr'));
      from = at;
    }
  }
  block.appendChild(document.createTextNode(text.slice(from)));
}
