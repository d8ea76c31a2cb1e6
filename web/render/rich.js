/* Rich bot answers: renderRich turns the parts of an answer into Markdown blocks and code boxes
   with copy, preview, HTML download and (in APK mode) package download buttons. What is far from
   the screen is shown as its plain text and built when it comes near: a message of a chat being
   opened, and every chunk of a long answer. */

import { chatEl } from '../shell/index.js';
import { chunksOf } from './chunks.js';
import { codeBox } from './code-box.js';
import { appendMarkdown } from './markdown-dom.js';
import { whenNear } from './near.js';
import { asText, parseParts } from './parse.js';
import { fillText } from './text.js';

// An answer longer than this is cut into chunks of about CHUNK characters at block boundaries,
// each built on its own when it comes near the screen. A chunk of mixed Markdown stands some
// 4,000 px tall, several screens: a larger one only adds to the work a screen waits for.
export const WHOLE_MAX = 16 * 1024;
export const CHUNK = 4 * 1024;
// A single block longer than this (one huge paragraph or table, which no chunk boundary cuts)
// stays plain text: its Markdown would hold the page for seconds.
const BLOCK_MAX = 64 * 1024;

// The text without its leading and trailing newlines (by index: a regex for the trailing run
// goes quadratic on long runs of newlines).
function trimNewlines(s) {
  let a = 0;
  let z = s.length;
  while (a < z && s.charCodeAt(a) === 10) a++;
  while (z > a && s.charCodeAt(z - 1) === 10) z--;
  return s.slice(a, z);
}

// A block of text as the reader sees it before (or instead of) its Markdown.
function plainEl(cls, text) {
  const el = chatEl('div', cls);
  el.dir = 'auto';
  fillText(el, trimNewlines(text));
  return el;
}

// Appends the blocks and code boxes of `parts` to `parent`; true when a code box was made.
export function appendParts(parent, parts, apk) {
  let code = false;
  for (const p of parts) {
    if (p.t === 'code') {
      parent.appendChild(codeBox(p, apk));
      code = true;
    } else if (p.v.length > BLOCK_MAX) {
      parent.appendChild(plainEl('plain', p.v));
    } else if (p.v.trim() !== '') {
      const t = chatEl('div', 'md');
      appendMarkdown(t, p.v, apk);
      parent.appendChild(t);
    }
  }
  return code;
}

// ============================================================================
// Building when near
// ============================================================================

// A long answer: one chunk after another, each its plain text until it comes near the screen.
// Chunks off screen skip layout and paint (content-visibility in the style sheet) at their
// estimated height; the bubble takes its full width, as such an answer's text fills it anyway.
function renderChunks(b, chunks, apk) {
  b.classList.add('long');
  if (chunks.some((c) => c.parts.some((p) => p.t === 'code'))) b.classList.add('hascode');
  for (const c of chunks) {
    const el = plainEl('chunk wait', c.parts.map((p) => p.v).join('\n\n'));
    el.style.containIntrinsicSize = `auto ${c.height}px`;
    b.appendChild(el);
    whenNear(el, () => {
      el.removeAttribute('dir');
      el.className = 'chunk';
      el.replaceChildren();
      appendParts(el, c.parts, apk);
    });
  }
}

// `later` (for a chat being opened) shows the answer as plain text until it comes near the
// screen, then builds it in place; otherwise a short answer is built at once.
export function renderRich(b, m, later) {
  const apk = !!m.apk;
  const text = asText(m.text);
  if (text.length > WHOLE_MAX) {
    const chunks = chunksOf(parseParts(text), CHUNK);
    if (chunks.length > 1) {
      renderChunks(b, chunks, apk);
      return;
    }
  }
  if (!later) {
    if (appendParts(b, parseParts(text), apk)) b.classList.add('hascode');
    return;
  }
  const wait = plainEl('wait', text);
  b.appendChild(wait);
  whenNear(wait, () => {
    const built = document.createDocumentFragment();
    if (appendParts(built, parseParts(text), apk)) b.classList.add('hascode');
    wait.replaceWith(built);
  });
}
