/* The long press on the send button: held for 380 ms while it shows the microphone, it starts a
   voice call with the open chat's bot (the handler the call gives with onLongPress). A shorter
   press is an ordinary click. */

import { $ } from '../shell/index.js';

const LONG_PRESS_MS = 380;

let pressTimer = 0;
let longPress = () => {};

export function onLongPress(fn) {
  longPress = fn;
}

function micShown() {
  const use = $('sIc').querySelector('use');
  return !!use && use.getAttribute('href') === '#i-mic';
}

function cancelPress() {
  clearTimeout(pressTimer);
  pressTimer = 0;
}

function startPress() {
  cancelPress();
  if (!micShown()) return;
  pressTimer = setTimeout(() => {
    pressTimer = 0;
    longPress();
  }, LONG_PRESS_MS);
}

export function wirePress() {
  const button = $('send');
  button.addEventListener('contextmenu', (e) => e.preventDefault());
  button.addEventListener('pointerdown', startPress);
  for (const ev of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(ev, cancelPress);
}
