// Shell DOM helpers: $ (an element by its id), chatEl (a new element holding text) and escapeAttr
// (a value made safe for markup that is built as text).

/* ---------- lookup ---------- */

// Looked up in the document on every call: elements are never cached, so a caller always gets
// the element that is there now.
export function $(id) {
  return document.getElementById(id);
}

/* ---------- making ---------- */

// An element with a class and, when given, its text. The text goes in as a text node: the
// textContent setter copies slowly from a string that is a slice of a larger one (every part of
// an answer is), which made a 1 MB answer render several times slower.
export function chatEl(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text) e.appendChild(document.createTextNode(text));
  return e;
}

/* ---------- escaping ---------- */

const ATTR_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

// The value as a string with the five markup-significant characters replaced by references, so
// that a stored or typed value placed into fixed markup shows exactly as typed.
export function escapeAttr(v) {
  return String(v).replace(/[&<>"']/g, (c) => ATTR_ESCAPES[c]);
}
