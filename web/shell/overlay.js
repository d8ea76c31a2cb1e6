// Overlays: the sheets, panels, menu and preview that open over a screen. openOverlay shows one,
// remembers what had focus and moves focus into it; a modal one also makes the rest of the page
// inert, so Tab, clicks and screen readers stay inside. closeOverlay hides it and gives focus
// back to what opened it. Escape closes the topmost one (a native modal dialog handles its own);
// each opening makes a history entry, so the browser's Back closes it too (back.js).

import { markOpened } from './history-entries.js';

/* ---------- the stack of open overlays ---------- */

// Entries, bottom first: { el, hide, opener, via, fallback, inerted }.
const overlays = [];

function entryOf(el) {
  return overlays.find((o) => o.el === el) || null;
}

export function isOverlayOpen(el) {
  return entryOf(el) !== null;
}

export function overlayOpen() {
  return overlays.length > 0;
}

/* ---------- inert outside a modal overlay ---------- */

// Live regions and native dialogs stay usable: a status line must still be heard, and a dialog
// opened above the overlay must still take input.
function keepsLive(el) {
  return el.tagName === 'DIALOG' || el.tagName === 'SCRIPT' || el.hasAttribute('aria-live');
}

// Marks every sibling of `el` and of each of its ancestors inert; returns what it marked, so
// that closing clears only those.
function inertOutside(el) {
  const marked = [];
  for (let node = el; node && node !== document.body; node = node.parentElement) {
    for (const sib of node.parentElement ? node.parentElement.children : []) {
      if (sib === node || sib.inert || keepsLive(sib)) continue;
      sib.inert = true;
      marked.push(sib);
    }
  }
  return marked;
}

/* ---------- focus ---------- */

const FOCUSABLE = 'button, [href], input, select, textarea, iframe, [tabindex]:not([tabindex="-1"])';

function canTakeFocus(el) {
  return !!el && el.isConnected && !el.closest('[inert]') && !el.disabled &&
    el.getClientRects().length > 0;
}

function firstFocusable(el) {
  return Array.from(el.querySelectorAll(FOCUSABLE)).find(canTakeFocus) || null;
}

function resolve(v) {
  return typeof v === 'function' ? v() : v;
}

/* ---------- open and close ---------- */

// Shows `el` with `show()` and records how to hide it. Options:
//   modal     true: everything outside `el` is inert until it closes
//   focus     the element (or a function giving it) that takes focus; default the first control
//   fallback  where focus goes on closing when the opener can no longer take it
//   moveFocus false: leave focus where it is (a panel opened by the mouse next to a text field)
// Opening an overlay that is already open only shows it again.
export function openOverlay(el, { show, hide, modal = false, focus, fallback, moveFocus = true }) {
  show();
  if (isOverlayOpen(el)) return;
  const opener = document.activeElement && document.activeElement !== document.body
    ? document.activeElement : null;
  // An opener inside another overlay (a menu item) may vanish with it; that overlay's own
  // opener is the next best place to come back to.
  const holder = opener ? overlays.find((o) => o.el.contains(opener)) : null;
  overlays.push({
    el, hide, opener, fallback,
    via: holder ? holder.opener : null,
    inerted: modal ? inertOutside(el) : [],
  });
  markOpened();
  if (!moveFocus) return;
  const target = resolve(focus) || firstFocusable(el);
  if (target) target.focus();
}

// Hides `el` if it is open. Focus goes back only when it was inside `el` (or nowhere): closing
// a menu under a sheet that just opened must not pull focus out of the sheet.
export function closeOverlay(el) {
  const entry = entryOf(el);
  if (!entry) return;
  overlays.splice(overlays.indexOf(entry), 1);
  const active = document.activeElement;
  const hadFocus = !active || active === document.body || el.contains(active);
  entry.hide();
  for (const sib of entry.inerted) sib.inert = false;
  if (!hadFocus) return;
  const back = [entry.opener, entry.via, resolve(entry.fallback)].find(canTakeFocus);
  if (back) back.focus();
}

// Hides a panel shown by its class: device code and older page states may show one by adding
// the class alone, without openOverlay.
export function closeShown(el, cls = 'on') {
  closeOverlay(el);
  el.classList.remove(cls);
}

/* ---------- Escape and Back ---------- */

// Closes the topmost overlay; false when none is open.
export function closeTopmostOverlay() {
  if (overlays.length === 0) return false;
  closeOverlay(overlays[overlays.length - 1].el);
  return true;
}

function closeOnEscape(e) {
  if (e.key !== 'Escape' || e.defaultPrevented || overlays.length === 0) return;
  if (document.querySelector('dialog[open]:modal')) return;
  e.preventDefault();
  closeTopmostOverlay();
}

export function wireOverlays() {
  document.addEventListener('keydown', closeOnEscape);
}
