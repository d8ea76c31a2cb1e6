/* The long press on the send button: held for 380 ms while it shows the microphone, it starts a
   voice call with the open chat's bot (the handler the call gives with onLongPress), and its
   click does nothing more (takeLongPress). A shorter press is an ordinary click. */

import { onChatControl, sendIcon } from '../chat-screen/index.js';

const LONG_PRESS_MS = 380;

let pressTimer = 0;
let longPress = () => {};
// Set when the press that just ended started a call, so its click does nothing more.
let pressWasLong = false;

export function onLongPress(fn) {
  longPress = fn;
}

function cancelPress() {
  clearTimeout(pressTimer);
  pressTimer = 0;
}

// Whether the last press was a long one; asking clears it.
export function takeLongPress() {
  const was = pressWasLong;
  pressWasLong = false;
  return was;
}

function startPress() {
  cancelPress();
  pressWasLong = false;
  if (sendIcon() !== 'i-mic') return;
  pressTimer = setTimeout(() => {
    pressTimer = 0;
    pressWasLong = true;
    longPress();
  }, LONG_PRESS_MS);
}

export function wirePress() {
  onChatControl('send', (e) => e.preventDefault(), 'contextmenu');
  onChatControl('send', startPress, 'pointerdown');
  // A click from the keyboard follows no press of the pointer.
  onChatControl('send', () => { pressWasLong = false; }, 'keydown');
  for (const ev of ['pointerup', 'pointerleave', 'pointercancel']) onChatControl('send', cancelPress, ev);
}
