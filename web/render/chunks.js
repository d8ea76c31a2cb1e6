/* A long answer in pieces: chunksOf groups the parts of an answer into chunks of about a given
   size, cutting text parts only where a Markdown block starts, so each chunk can be built on its
   own when it comes near the screen; each chunk carries its plain text and an estimate of its
   height. Pure functions over strings. */

// A line that may continue the list above it even after a blank line.
const LIST_ITEM = /^(?:[-+*]|\d{1,9}[.)])(?:[ \t]|$)/;
// A fence or a displayed formula opened at the margin (up to three spaces in).
const FENCE_OPEN = /^ {0,3}(`{3,}|~{3,})/;
const MATH_OPEN = /^ {0,3}(\$\$|\\\[)/;
// A displayed formula spans at most this many lines (as the formula rule reads it).
const MATH_LINES = 400;

function isBlankLine(line) {
  return !/\S/.test(line);
}

// Where a new top-level block surely starts at `line`, after a blank line: at the margin, and
// not a list item (which would join the list before it).
function startsBlock(line) {
  const c = line.charCodeAt(0);
  return c !== 32 && c !== 9 && !LIST_ITEM.test(line);
}

// `text` cut before top-level blocks into runs of at least `size` characters (the last may be
// shorter); never inside a fence or a displayed formula. Joined, the runs give `text` back.
export function splitBlocks(text, size) {
  if (text.length <= size) return [text];
  const runs = [];
  let from = 0;
  let fence = null;
  let mathClose = '';
  let mathLines = 0;
  let blank = false;
  for (let at = 0; at < text.length;) {
    let end = text.indexOf('\n', at);
    if (end < 0) end = text.length;
    const line = text.slice(at, end);
    if (fence) {
      const close = FENCE_OPEN.exec(line);
      if (close && close[1][0] === fence[0] && close[1].length >= fence.length &&
          isBlankLine(line.slice(close[0].length))) fence = null;
    } else if (mathClose) {
      if (line.trimEnd().endsWith(mathClose) || ++mathLines >= MATH_LINES) mathClose = '';
    } else {
      if (blank && at - from >= size && !isBlankLine(line) && startsBlock(line)) {
        runs.push(text.slice(from, at));
        from = at;
      }
      const f = FENCE_OPEN.exec(line);
      const m = f ? null : MATH_OPEN.exec(line);
      if (f) {
        fence = f[1];
      } else if (m) {
        const close = m[1] === '$$' ? '$$' : '\\]';
        const rest = line.slice(m[0].length).trimEnd();
        if (!(rest.endsWith(close) && rest.trim().length > close.length)) {
          mathClose = close;
          mathLines = 0;
        }
      }
    }
    blank = isBlankLine(line);
    at = end + 1;
  }
  runs.push(text.slice(from));
  return runs;
}

// ============================================================================
// Height estimates
// ============================================================================

// A line of text in a bubble: 16 px type at 1.4 line height, some 60 characters wide.
const TEXT_LINE = 22;
const TEXT_CHARS = 60;
// A code box: its header and padding, and at most 150 px of 12 px code at 1.4 line height.
const CODE_FRAME = 50;
const CODE_LINE = 17;
const CODE_MAX = 150;

function textHeight(text) {
  let rows = 0;
  for (let at = 0; at <= text.length;) {
    let end = text.indexOf('\n', at);
    if (end < 0) end = text.length;
    rows += Math.max(1, Math.ceil((end - at) / TEXT_CHARS));
    at = end + 1;
  }
  return rows * TEXT_LINE;
}

// Counts lines only until the box is full.
function codeHeight(code) {
  let lines = 1;
  let i = code.indexOf('\n');
  while (i >= 0 && lines * CODE_LINE < CODE_MAX) {
    lines++;
    i = code.indexOf('\n', i + 1);
  }
  return CODE_FRAME + Math.min(CODE_MAX, lines * CODE_LINE);
}

// ============================================================================
// Chunks
// ============================================================================

// The parts of an answer (as parseParts gives them, blank text parts left out) in chunks of
// about `size` characters: { parts, height }. A code part is never cut; a text part is cut into
// runs of whole blocks.
export function chunksOf(parts, size) {
  const chunks = [];
  let chunk = { parts: [], height: 0 };
  let filled = 0;
  const add = (part, length, height) => {
    chunk.parts.push(part);
    chunk.height += height;
    filled += length;
    if (filled >= size) {
      chunks.push(chunk);
      chunk = { parts: [], height: 0 };
      filled = 0;
    }
  };
  for (const p of parts) {
    if (p.t === 'code') {
      add(p, p.v.length, codeHeight(p.v));
      continue;
    }
    for (const run of splitBlocks(p.v, size)) {
      if (!isBlankLine(run)) add({ t: 'txt', v: run }, run.length, textHeight(run));
    }
  }
  if (chunk.parts.length) chunks.push(chunk);
  return chunks;
}
