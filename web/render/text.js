/* Text into elements: fillText fills a block with a text as text nodes, breakable even where the
   text has no white space for thousands of characters. */

// A run of this many characters without white space gets a line-break opportunity after it:
// the browser's line breaker reshapes the rest of an unbreakable run at every line, which turns
// one huge word (a hostile or broken answer) into minutes of layout.
const LONG_RUN = 1000;

function isBlank(c) {
  return c === 32 || c === 10 || c === 9 || c === 13 || c === 12;
}

// Fills a text block: the text as text nodes, with an empty <wbr> after every LONG_RUN
// characters of an unbroken run. The text itself (and so what a copy takes) is unchanged.
export function fillText(block, text) {
  if (text.length <= LONG_RUN) {
    block.appendChild(document.createTextNode(text));
    return;
  }
  let from = 0;
  let run = 0;
  for (let i = 0; i < text.length; i++) {
    run = isBlank(text.charCodeAt(i)) ? 0 : run + 1;
    if (run === LONG_RUN) {
      block.append(document.createTextNode(text.slice(from, i + 1)), document.createElement('wbr'));
      from = i + 1;
      run = 0;
    }
  }
  block.appendChild(document.createTextNode(text.slice(from)));
}
