/* Answer parsing: parseParts splits an answer into text and code parts; isHtml, titleOf and
   fname classify HTML blocks and name their downloads. Pure functions over strings.

   The fence grammar is the one of the pattern /```([\w-]*)[^\n]*\n([\s\S]*?)(?:```|$)/g,
   scanned by hand: the pattern itself backtracks polynomially on a long line that holds a
   fence opener and no newline, which would freeze the page on a hostile answer. */

// ============================================================================
// Low-level scanning
// ============================================================================

export const FENCE = '```';
const WORD_CHAR_RE = /[\w-]/;
// Where a whole HTML document starts in a text.
const HTML_START_RE = /<!doctype html|<html[\s>]/i;

// End of the run of language-word characters starting at i.
function wordEnd(s, i) {
  while (i < s.length && WORD_CHAR_RE.test(s[i])) i++;
  return i;
}

// Index of the last match of a case-insensitive literal, or -1. Linear.
function lastIndexOfCi(s, literal) {
  const re = new RegExp(literal.replace(/[/]/g, '\\/'), 'gi');
  let last = -1;
  let m;
  while ((m = re.exec(s)) !== null) last = m.index;
  return last;
}

// ============================================================================
// Splitting an answer
// ============================================================================

// A stored message's text as a string, whatever the stored value is.
export function asText(value) {
  return typeof value === 'string' ? value : String(value == null ? '' : value);
}

export function parseParts(text) {
  const s = asText(text);
  const parts = [];
  let at = 0;
  for (;;) {
    const open = s.indexOf(FENCE, at);
    if (open < 0) break;
    const langEnd = wordEnd(s, open + 3);
    const nl = s.indexOf('\n', langEnd);
    // No newline after this opener means none after any later opener either.
    if (nl < 0) break;
    const close = s.indexOf(FENCE, nl + 1);
    const codeEnd = close < 0 ? s.length : close;
    if (open > at) parts.push({ t: 'txt', v: s.slice(at, open) });
    parts.push({ t: 'code', lang: s.slice(open + 3, langEnd).toLowerCase(),
                 v: s.slice(nl + 1, codeEnd).replace(/\n$/, '') });
    at = close < 0 ? s.length : close + 3;
  }
  if (!parts.length) return splitBareHtml(s);
  if (at < s.length) parts.push({ t: 'txt', v: s.slice(at) });
  return parts;
}

// An answer without fences that holds an HTML document: text before, the document up to the last
// closing html tag (or the end), text after; blank pieces are dropped.
function splitBareHtml(s) {
  const start = s.search(HTML_START_RE);
  if (start < 0) return s.trim() ? [{ t: 'txt', v: s }] : [];
  const close = lastIndexOfCi(s, '</html>');
  const end = close >= start ? close + 7 : s.length;
  return [
    { t: 'txt', v: s.slice(0, start) },
    { t: 'code', lang: 'html', v: s.slice(start, end) },
    { t: 'txt', v: s.slice(end) },
  ].filter((p) => p.v.trim() !== '');
}

export function isHtml(code, lang) {
  return lang === 'html' || HTML_START_RE.test(code);
}

// ============================================================================
// Titles and file names
// ============================================================================

// The content of the first title element (the pattern /<title[^>]*>([\s\S]*?)<\/title>/i,
// scanned linearly), trimmed and cut to 40 characters; "אפליקציה" when absent or empty.
export function titleOf(html) {
  const s = String(html);
  const open = s.search(/<title/i);
  const gt = open < 0 ? -1 : s.indexOf('>', open + 6);
  let t = '';
  if (gt >= 0) {
    const rest = s.slice(gt + 1);
    const close = rest.search(/<\/title>/i);
    if (close >= 0) t = rest.slice(0, close).trim().slice(0, 40);
  }
  return t || 'אפליקציה';
}

// A file-name form of a title: runs of characters that file systems refuse, and white space,
// become one dash; dashes at both ends go; "app" when nothing is left.
export function fname(title) {
  const s = String(title).replace(/[\\/:*?"<>|\s]+/g, '-').replace(/^-+|-+$/g, '');
  return s || 'app';
}
