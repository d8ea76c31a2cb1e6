/* Markdown as elements: appendMarkdown builds the blocks of a text part of an answer from the
   parser's token stream, every element made with createElement and every text as a text node.
   Each block takes its direction from its own content; links lead outside only over http and
   https; pictures are links, never loaded; code blocks are code boxes; formulas are MathML. */

import { dirOfContent } from './bidi.js';
import { codeBox } from './code-box.js';
import { parseMarkdown } from './markdown.js';
import { mathEl } from './math.js';
import { fillText } from './text.js';

// ============================================================================
// Elements
// ============================================================================

// The only elements a token may make, by tag; any other tag the parser might name becomes a
// plain div or span, so the token stream can never make a script, frame or form.
const BLOCK_TAGS = new Set(['p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'blockquote', 'ul', 'ol',
  'li', 'table', 'thead', 'tbody', 'tr', 'th', 'td']);
const INLINE_TAGS = new Set(['em', 'strong', 's']);
// Blocks whose direction the browser finds from their own text; the containers around them
// (whose children have directions of their own) get it from their first letter here.
const OWN_DIR = new Set(['P', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'TH', 'TD']);
const DIR_OF_CONTENT = new Set(['BLOCKQUOTE', 'UL', 'OL', 'LI', 'TABLE']);

const SAFE_ALIGN = new Set(['left', 'right', 'center']);
const TASK_MARK = /^\[([ xX])\](?: |$)/;
// The language word of a fence's info line, as a code box labels it.
const FENCE_LANG = /^[\w+#.-]{1,40}/;

function attr(token, name) {
  const v = token.attrGet(name);
  return v == null ? '' : v;
}

function blockEl(token) {
  const el = document.createElement(BLOCK_TAGS.has(token.tag) ? token.tag : 'div');
  if (OWN_DIR.has(el.tagName)) el.dir = 'auto';
  if (el.tagName === 'OL') {
    const start = parseInt(attr(token, 'start'), 10);
    if (start > 1) el.start = start;
  }
  const align = /^text-align:(\w+)$/.exec(attr(token, 'style'));
  if (align && SAFE_ALIGN.has(align[1])) el.style.textAlign = align[1];
  return el;
}

// An address the page may lead to: http or https only, in the parser's normalised form.
function outsideAddress(href) {
  try {
    const u = new URL(href);
    return u.protocol === 'http:' || u.protocol === 'https:' ? u.href : '';
  } catch (e) {
    return '';
  }
}

// A link opened outside the app, in a browser window that cannot reach back into the page.
function linkEl(href, title) {
  const a = document.createElement('a');
  a.href = href;
  a.target = '_blank';
  a.rel = 'noopener noreferrer';
  if (title) a.title = title;
  return a;
}

// A picture is shown as a link to it, so an answer cannot make the page fetch anything.
function pictureEl(token) {
  const href = outsideAddress(attr(token, 'src'));
  const alt = token.content || attr(token, 'src');
  const el = href ? linkEl(href, attr(token, 'title')) : document.createElement('span');
  el.className = 'pic';
  el.dir = 'auto';
  fillText(el, alt);
  return el;
}

// ============================================================================
// Inline content
// ============================================================================

function openLink(token) {
  const href = outsideAddress(attr(token, 'href'));
  if (!href) return document.createElement('span');
  const a = linkEl(href, attr(token, 'title'));
  // An address written out reads left to right; a worded link takes its words' direction.
  a.dir = token.markup === 'linkify' || token.markup === 'autolink' ? 'ltr' : 'auto';
  return a;
}

function appendInline(parent, tokens) {
  const stack = [parent];
  for (const t of tokens) {
    const top = stack[stack.length - 1];
    if (t.nesting === -1) {
      if (stack.length > 1) stack.pop();
      continue;
    }
    if (t.nesting === 1) {
      const el = t.type === 'link_open' ? openLink(t)
        : document.createElement(INLINE_TAGS.has(t.tag) ? t.tag : 'span');
      top.appendChild(el);
      stack.push(el);
      continue;
    }
    switch (t.type) {
      case 'softbreak':
      case 'hardbreak':
        top.appendChild(document.createElement('br'));
        break;
      case 'code_inline': {
        const code = document.createElement('code');
        code.dir = 'ltr';
        fillText(code, t.content);
        top.appendChild(code);
        break;
      }
      case 'image':
        top.appendChild(pictureEl(t));
        break;
      case 'math_inline':
        top.appendChild(mathEl(t.content, t.meta.display, t.markup));
        break;
      default:
        if (t.content) fillText(top, t.content);
    }
  }
}

// ============================================================================
// Blocks
// ============================================================================

// A list item that starts with "[ ]" or "[x]" is a task: a ticked or empty box, then its text.
function markTask(li, tokens, i) {
  const inline = tokens[i + 2];
  if (!inline || tokens[i + 1].type !== 'paragraph_open' || inline.type !== 'inline') return;
  const first = inline.children[0];
  const m = first && first.type === 'text' ? TASK_MARK.exec(first.content) : null;
  if (!m) return;
  first.content = first.content.slice(m[0].length);
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.disabled = true;
  box.checked = m[1] !== ' ';
  li.className = 'task';
  li.appendChild(box);
}

// Appends the Markdown text `text` to `parent`; `apk` gives HTML code boxes the package button.
export function appendMarkdown(parent, text, apk) {
  const tokens = parseMarkdown(text);
  const stack = [parent];
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    // The paragraphs of a tight list are not blocks of their own.
    if (t.hidden) continue;
    const top = stack[stack.length - 1];
    if (t.nesting === 1) {
      const el = blockEl(t);
      top.appendChild(el);
      stack.push(el);
      if (t.type === 'list_item_open') markTask(el, tokens, i);
    } else if (t.nesting === -1) {
      const el = stack.length > 1 ? stack.pop() : null;
      if (el && DIR_OF_CONTENT.has(el.tagName)) dirOfContent(el);
    } else if (t.type === 'inline') {
      appendInline(top, t.children);
    } else if (t.type === 'fence' || t.type === 'code_block') {
      const lang = (FENCE_LANG.exec(t.info.trim()) || [''])[0].toLowerCase();
      top.appendChild(codeBox({ lang, v: t.content.replace(/\n$/, '') }, apk));
    } else if (t.type === 'math_block') {
      top.appendChild(mathEl(t.content, true, t.markup));
    } else if (t.type === 'hr') {
      top.appendChild(document.createElement('hr'));
    } else if (t.content) {
      fillText(top, t.content);
    }
  }
}
