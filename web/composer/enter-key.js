/* Whether Enter in the composer sends (enterSends): wherever a keyboard is the main input, a
   fine pointer or a hardware keyboard seen in use, whatever the window's width. On a touch-only
   device Enter adds a line, since the on-screen keyboard offers no other way to one; the send
   button sends there. */

// Keys an on-screen keyboard does not offer: once one is pressed, a hardware keyboard is in use.
const HARDWARE_KEYS = new Set([
  'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown',
  'Control', 'Alt', 'Meta', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12',
]);

let hardwareKeyboard = false;

function noteKey(e) {
  if (HARDWARE_KEYS.has(e.key) || e.ctrlKey || e.altKey || e.metaKey) hardwareKeyboard = true;
}

function touchOnly() {
  return window.matchMedia('(any-pointer: coarse)').matches &&
    !window.matchMedia('(any-pointer: fine)').matches;
}

export function enterSends() {
  return hardwareKeyboard || !touchOnly();
}

export function wireEnterKey() {
  document.addEventListener('keydown', noteKey, true);
}
