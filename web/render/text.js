/* Text into elements: fillText fills a block with a text as text nodes, breakable even where the
   text has no white space for thousands of characters. */

// A run of this many characters without white space gets a line-break opportunity after it:
// the browser's line breaker reshapes the rest of an unbreakable run at every line, which turns
// one huge word (a hostile or broken answer) into minutes of layout.
const LONG_RUN = 1000;

// The white space that ends a run: space, tab, line feed, form feed, carriage return.
function isSpace(c) {
  return c === 32 || c === 10 || c === 9 || c === 13 || c === 12;
}

// Fills a text block: the text as text nodes, with an empty <wbr> after every LONG_RUN
// characters of an unbroken run. The text itself (and so what a copy takes) is unchanged. One
// pass over the character codes: a long answer's whole text goes through here, and a pattern
// with a look-behind costs several times as much.
export function fillText(block, text) {
  if (text.length <= LONG_RUN) {
    block.appendChild(document.createTextNode(text));
    return;
  }
  let from = 0;
  let run = 0;
  for (let i = 0; i < text.length; i++) {
    if (isSpace(text.charCodeAt(i))) {
      run = 0;
    } else if (++run % LONG_RUN === 0) {
      block.append(document.createTextNode(text.slice(from, i + 1)), document.createElement('wbr'));
      from = i + 1;
    }
  }
  block.appendChild(document.createTextNode(text.slice(from)));
}
