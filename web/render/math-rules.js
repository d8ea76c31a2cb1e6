/* Formulas in Markdown: mathRules teaches the Markdown parser the four delimiters of TeX math,
   $...$ and \(...\) inline, $$...$$ and \[...\] displayed. Each formula becomes one token
   ("math_inline" or "math_block") whose content is the TeX and whose markup is the source as
   written, delimiters included. */

// A formula longer than this is not looked for: every opener scans at most this far for its
// closer, so an answer full of lone dollar signs stays linear.
const MAX_INLINE = 4000;
// A displayed formula spans at most this many lines.
const MAX_BLOCK_LINES = 400;

const BACKSLASH = 0x5c;
const DOLLAR = 0x24;

function isSpace(code) {
  return code === 0x20 || code === 0x09 || code === 0x0a || code === 0x0d;
}

function isDigit(code) {
  return code >= 0x30 && code <= 0x39;
}

// ============================================================================
// Inline formulas
// ============================================================================

// End of a $...$ formula opened at `pos`, or -1. As in common practice, so prices read as
// text: the opener is followed and the closer preceded by a non-space, the closer is not
// followed by a digit, and a dollar escaped by a backslash is no closer.
function singleDollarEnd(src, pos, max) {
  if (pos + 1 >= max || isSpace(src.charCodeAt(pos + 1)) || src.charCodeAt(pos + 1) === DOLLAR) {
    return -1;
  }
  const limit = Math.min(max, pos + MAX_INLINE);
  for (let i = pos + 1; i < limit; i++) {
    const c = src.charCodeAt(i);
    if (c === BACKSLASH) {
      i++;
      continue;
    }
    if (c !== DOLLAR) continue;
    if (isSpace(src.charCodeAt(i - 1)) || isDigit(src.charCodeAt(i + 1))) return -1;
    return i;
  }
  return -1;
}

// Index of `closer` after `from` within the inline limit, or -1.
function closerWithin(src, from, max, closer) {
  const at = src.slice(from, Math.min(max, from + MAX_INLINE)).indexOf(closer);
  return at < 0 ? -1 : from + at;
}

// The inline formula starting at state.pos: [TeX, displayed, length] or null.
function inlineFormula(state) {
  const { src, pos, posMax: max } = state;
  const c = src.charCodeAt(pos);
  if (c === DOLLAR) {
    if (src.charCodeAt(pos + 1) === DOLLAR) {
      const end = closerWithin(src, pos + 2, max, '$$');
      return end > pos + 2 ? [src.slice(pos + 2, end), true, end + 2 - pos] : null;
    }
    const end = singleDollarEnd(src, pos, max);
    return end > 0 ? [src.slice(pos + 1, end), false, end + 1 - pos] : null;
  }
  if (c === BACKSLASH) {
    const next = src[pos + 1];
    if (next !== '(' && next !== '[') return null;
    const end = closerWithin(src, pos + 2, max, next === '(' ? '\\)' : '\\]');
    return end > pos + 2 ? [src.slice(pos + 2, end), next === '[', end + 2 - pos] : null;
  }
  return null;
}

function mathInline(state, silent) {
  const found = inlineFormula(state);
  if (!found || !found[0].trim()) return false;
  if (!silent) {
    const token = state.push('math_inline', 'math', 0);
    token.content = found[0];
    token.markup = state.src.slice(state.pos, state.pos + found[2]);
    token.meta = { display: found[1] };
  }
  state.pos += found[2];
  return true;
}

// ============================================================================
// Displayed formulas
// ============================================================================

const BLOCK_DELIMITERS = [['$$', '$$'], ['\\[', '\\]']];

function lineText(state, line) {
  return state.src.slice(state.bMarks[line] + state.tShift[line], state.eMarks[line]);
}

// A formula whose opener starts a line and whose closer ends the same or a later line.
function mathBlock(state, startLine, endLine, silent) {
  if (state.sCount[startLine] - state.blkIndent >= 4) return false;
  const first = lineText(state, startLine);
  const delim = BLOCK_DELIMITERS.find(([open]) => first.startsWith(open));
  if (!delim) return false;
  const [open, close] = delim;
  const rest = first.slice(open.length);
  let body = null;
  let last = startLine;
  if (rest.trimEnd().endsWith(close) && rest.trim().length > close.length) {
    body = rest.trimEnd().slice(0, -close.length);
  } else {
    const lines = [rest];
    const stop = Math.min(endLine, startLine + MAX_BLOCK_LINES);
    for (let line = startLine + 1; line < stop; line++) {
      const text = lineText(state, line);
      if (state.sCount[line] < state.blkIndent) break;
      if (text.trimEnd().endsWith(close)) {
        lines.push(text.trimEnd().slice(0, -close.length));
        body = lines.join('\n');
        last = line;
        break;
      }
      lines.push(text);
    }
  }
  if (body === null || !body.trim()) return false;
  if (silent) return true;
  const token = state.push('math_block', 'math', 0);
  token.content = body.trim();
  token.markup = state.src.slice(state.bMarks[startLine] + state.tShift[startLine],
    state.eMarks[last]);
  token.map = [startLine, last + 1];
  state.line = last + 1;
  return true;
}

// ============================================================================
// The plugin
// ============================================================================

export function mathRules(md) {
  // Before the escapes, which would otherwise take \( and \[ as escaped brackets.
  md.inline.ruler.before('escape', 'math_inline', mathInline);
  md.block.ruler.before('fence', 'math_block', mathBlock,
    { alt: ['paragraph', 'reference', 'blockquote', 'list'] });
}
