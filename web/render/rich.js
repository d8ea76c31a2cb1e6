/* Rich bot answers: renderRich turns the parts of an answer into Markdown blocks and code boxes
   with copy, preview, HTML download and (in APK mode) package download buttons. */

import { chatEl } from '../shell/index.js';
import { codeBox } from './code-box.js';
import { appendMarkdown } from './markdown-dom.js';
import { parseParts } from './parse.js';

export function renderRich(b, m) {
  const apk = !!m.apk;
  for (const p of parseParts(m.text)) {
    if (p.t === 'code') {
      b.appendChild(codeBox(p, apk));
      b.classList.add('hascode');
    } else if (p.v.trim() !== '') {
      const t = chatEl('div', 'md');
      appendMarkdown(t, p.v, apk);
      b.appendChild(t);
    }
  }
}
