/* Mixed-direction text: isolate keeps a piece of text in its own reading order wherever it is
   inserted into other text; fillIsolated shows such a text with each piece isolated. A leaf
   module: the settings' own lines use it as well as every screen. */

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
