/* Code as text: appendCode puts code into an element with every bidirectional control character
   shown as a marker. */

import { chatEl } from '../shell/index.js';

// Bidirectional control characters. In a code box each one shows as a marker with its code
// point, so code cannot read one way and run another; the character itself stays in the text
// (inside the marker, whose isolation keeps its effect there), so copying gives the exact code.
const BIDI_CONTROLS = /[\u202A-\u202E\u2066-\u2069\u200E\u200F\u061C]/g;

function codePoint(ch) {
  return 'U+' + ch.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
}

// Appends a piece of code to `el` as text, each bidirectional control as its marker.
export function appendCode(el, code) {
  let at = 0;
  for (const m of code.matchAll(BIDI_CONTROLS)) {
    if (m.index > at) el.append(code.slice(at, m.index));
    const mark = chatEl('span', 'bidi', m[0]);
    mark.dataset.cp = codePoint(m[0]);
    mark.title = mark.dataset.cp;
    el.appendChild(mark);
    at = m.index + m[0].length;
  }
  if (at < code.length) el.append(code.slice(at));
}
