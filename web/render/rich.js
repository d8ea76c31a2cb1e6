/* Rich bot answers: renderRich turns the parts of an answer into text blocks and code boxes
   with copy, preview, HTML download and (in APK mode) package download buttons. */

import { chatEl } from '../shell/index.js';
import { fillText } from './bubble.js';
import { copyText, dlFile } from './files.js';
import { fname, isHtml, parseParts, titleOf } from './parse.js';
import { openPreview } from './preview.js';

// What each header button of a code box does with the box's code.
// The APK button's handler, supplied by the chat (which knows the open chat's mode) at start-up.
let apkAction = () => {};

export function onApkButton(handler) {
  apkAction = handler;
}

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

// The text without its leading and trailing newlines (by index: a regex for the trailing run
// goes quadratic on long runs of newlines).
function trimNewlines(s) {
  let a = 0;
  let z = s.length;
  while (a < z && s.charCodeAt(a) === 10) a++;
  while (z > a && s.charCodeAt(z - 1) === 10) z--;
  return s.slice(a, z);
}

// Bidirectional control characters. In a code box each one shows as a marker with its code
// point, so code cannot read one way and run another; the character itself stays in the text
// (inside the marker, whose isolation keeps its effect there), so copying gives the exact code.
const BIDI_CONTROLS = /[\u202A-\u202E\u2066-\u2069\u200E\u200F\u061C]/g;

function codePoint(ch) {
  return 'U+' + ch.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
}

function fillCode(pre, code) {
  let at = 0;
  for (const m of code.matchAll(BIDI_CONTROLS)) {
    if (m.index > at) pre.append(code.slice(at, m.index));
    const mark = chatEl('span', 'bidi', m[0]);
    mark.dataset.cp = codePoint(m[0]);
    mark.title = mark.dataset.cp;
    pre.appendChild(mark);
    at = m.index + m[0].length;
  }
  if (at < code.length) pre.append(code.slice(at));
}

function codeBox(part, apk) {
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
  fillCode(pre, part.v);
  pre.dir = 'ltr';
  // The code scrolls inside its box; focusable, it scrolls with the arrow keys too.
  pre.tabIndex = 0;
  box.dir = 'ltr';
  box.append(head, pre);
  return box;
}

export function renderRich(b, m) {
  const parts = parseParts(m.text);
  for (const p of parts) {
    if (p.t === 'code') {
      b.appendChild(codeBox(p, !!m.apk));
      b.classList.add('hascode');
    } else if (p.v.trim() !== '') {
      const t = chatEl('div', '');
      fillText(t, trimNewlines(p.v));
      t.dir = 'auto';
      b.appendChild(t);
    }
  }
}
