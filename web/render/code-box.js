/* Code boxes: codeBox makes the box of one code part (a header with the language label and the
   copy, preview, HTML download and package download buttons, then the code) and has its code
   coloured once it comes into view; onApkButton takes the package button's handler. */

import { chatEl } from '../shell/index.js';
import { copyText, dlFile } from './files.js';
import { fname, isHtml, titleOf } from './parse.js';
import { openPreview } from './preview.js';
import { appendCode } from './code-text.js';
import { colourWhenSeen } from './syntax.js';

// ============================================================================
// Header buttons
// ============================================================================

// The APK button's handler, supplied by the chat (which knows the open chat's mode) at start-up.
let apkAction = () => {};

export function onApkButton(handler) {
  apkAction = handler;
}

// What each header button of a code box does with the box's code.
const CODE_ACTIONS = {
  copy: (code, b) => copyText(code, b),
  preview: (code) => openPreview(code),
  html: (code) => dlFile(new Blob([code], { type: 'text/html' }), fname(titleOf(code)) + '.html'),
  apk: (code, b) => apkAction(code)(b),
};

function codeButton(label, act) {
  const b = chatEl('button', '', label);
  b.type = 'button';
  b.dataset.act = act;
  return b;
}

// One listener per header: a click on one of its buttons acts and stays inside the box (it
// closes no menu or picker).
function onCodeHeader(code, e) {
  const b = e.target.closest('button');
  if (!b || !CODE_ACTIONS[b.dataset.act]) return;
  e.stopPropagation();
  CODE_ACTIONS[b.dataset.act](code, b);
}

// ============================================================================
// The box
// ============================================================================

// `part` is a code part ({ lang, v }); `apk` adds the package button to an HTML box.
export function codeBox(part, apk) {
  const html = isHtml(part.v, part.lang);
  const box = chatEl('div', 'code');
  const head = chatEl('div', 'ch');
  head.appendChild(chatEl('b', '', html ? 'HTML' : part.lang ? part.lang.toUpperCase() : 'קוד'));
  head.appendChild(codeButton('העתק', 'copy'));
  if (html) {
    head.append(codeButton('תצוגה', 'preview'), codeButton('הורד HTML', 'html'));
    if (apk) head.appendChild(codeButton('הורד APK', 'apk'));
  }
  head.addEventListener('click', (e) => onCodeHeader(part.v, e));
  const pre = chatEl('pre', '');
  appendCode(pre, part.v);
  pre.dir = 'ltr';
  // The code scrolls inside its box; focusable, it scrolls with the arrow keys too.
  pre.tabIndex = 0;
  box.dir = 'ltr';
  box.append(head, pre);
  colourWhenSeen(pre, part.v, html ? 'html' : part.lang);
  return box;
}
