/* Rich bot answers: renderRich turns the parts of an answer into Markdown blocks and code boxes
   with copy, preview, HTML download and (in APK mode) package download buttons. */

import { chatEl } from '../shell/index.js';
import { codeBox } from './code-box.js';
import { appendMarkdown } from './markdown-dom.js';
import { parseParts } from './parse.js';
import { fillText } from './text.js';

// Text beyond this much of one answer is shown as plain text: Markdown costs some 2 ms per KB to
// build, so this bounds the wait for an answer that is a dump rather than a reply.
const MARKDOWN_MAX = 64 * 1024;

// The text without its leading and trailing newlines (by index: a regex for the trailing run
// goes quadratic on long runs of newlines).
function trimNewlines(s) {
  let a = 0;
  let z = s.length;
  while (a < z && s.charCodeAt(a) === 10) a++;
  while (z > a && s.charCodeAt(z - 1) === 10) z--;
  return s.slice(a, z);
}

export function renderRich(b, m) {
  const apk = !!m.apk;
  let budget = MARKDOWN_MAX;
  for (const p of parseParts(m.text)) {
    if (p.t === 'code') {
      b.appendChild(codeBox(p, apk));
      b.classList.add('hascode');
    } else if (p.v.trim() !== '') {
      const t = chatEl('div', 'md');
      budget -= p.v.length;
      if (budget >= 0) {
        appendMarkdown(t, p.v, apk);
      } else {
        t.className = 'plain';
        t.dir = 'auto';
        fillText(t, trimNewlines(p.v));
      }
      b.appendChild(t);
    }
  }
}
