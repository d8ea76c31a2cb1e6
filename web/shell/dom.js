// Shell DOM helpers: $ (an element by its id) and escapeAttr (a value made safe for markup that
// is built as text).

/* ---------- lookup ---------- */

// Looked up in the document on every call: elements are never cached, so a caller always gets
// the element that is there now.
export function $(id) {
  return document.getElementById(id);
}

/* ---------- escaping ---------- */

const ATTR_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

// The value as a string with the five markup-significant characters replaced by references, so
// that a stored or typed value placed into fixed markup shows exactly as typed.
export function escapeAttr(v) {
  return String(v).replace(/[&<>"']/g, (c) => ATTR_ESCAPES[c]);
}
