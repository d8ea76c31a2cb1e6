/* The composer's text field and the send button of the chat screen: the text (read, set,
   cleared, inserted at the caret), the field's height, which grows with its content up to
   120 px and then scrolls, and the send button's icon (updBtn). */

import { $ } from '../shell/index.js';
import { cur, markRunning, openChatPending, running } from './state.js';

const INPUT_MAX_PX = 120;

export function composerText() {
  return $('inp').value.trim();
}

export function growComposer() {
  const inp = $('inp');
  inp.style.height = 'auto';
  // A hidden text area measures 0; it keeps the automatic height until it is shown.
  if (inp.scrollHeight > 0) inp.style.height = Math.min(inp.scrollHeight, INPUT_MAX_PX) + 'px';
}

// The text as typed (a draft keeps its spaces and lines).
export function composerDraft() {
  return $('inp').value;
}

export function setComposerText(text) {
  $('inp').value = text;
  growComposer();
}

// The field goes back to one line at once, without measuring.
export function clearComposer() {
  $('inp').value = '';
  $('inp').style.height = 'auto';
}

export function setComposerPlaceholder(text) {
  $('inp').placeholder = text;
}

export function focusComposer() {
  $('inp').focus();
}

// Puts `text` in place of the selection (or at the end when the field reports no caret), leaves
// the caret after it and lets growth, the send icon and the draft follow through the field's
// input event. `keepFocus` leaves focus where it is.
export function insertInComposer(text, keepFocus) {
  const inp = $('inp');
  const v = inp.value;
  const start = typeof inp.selectionStart === 'number' ? inp.selectionStart : v.length;
  const end = typeof inp.selectionEnd === 'number' ? inp.selectionEnd : start;
  inp.value = v.slice(0, start) + text + v.slice(end);
  if (!keepFocus) inp.focus();
  const at = start + text.length;
  inp.setSelectionRange(at, at);
  inp.dispatchEvent(new Event('input', { bubbles: true }));
}

/* ---------- the send button ---------- */

// Whether the send button's click stops the community run, or the open chat's answer on its
// way, rather than sending.
export function sendStops() {
  if (composerText() !== '') return false;
  return (cur === 'community' && running) || openChatPending();
}

// The name of the icon the send button shows (i-stop, i-send or i-mic), or '' when it shows none.
export function sendIcon() {
  const use = $('sIc').querySelector('use');
  const href = use ? use.getAttribute('href') : null;
  return href ? href.replace(/^#/, '') : '';
}

export function updBtn() {
  const icon = sendStops() ? 'i-stop' : composerText() !== '' ? 'i-send' : 'i-mic';
  $('sIc').querySelector('use').setAttribute('href', '#' + icon);
  $('send').setAttribute('aria-label', icon === 'i-stop' ? 'עצירה' : 'שליחה');
}

// While dictation listens the send button shows it and its next press ends the dictation.
export function setSendListening(flag) {
  $('send').classList.toggle('listening', flag);
  $('send').setAttribute('aria-pressed', String(flag));
}

export function setRunning(flag) {
  markRunning(flag);
  updBtn();
}
