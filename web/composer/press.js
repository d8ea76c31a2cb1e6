/* The long press on the send button: held for 380 ms while it shows the microphone, it starts a
   voice call with the open chat's bot (the handler the call gives with onLongPress). A shorter
   press is an ordinary click. */

import { onChatControl, sendIcon } from '../chat-screen/index.js';

const LONG_PRESS_MS = 380;

let pressTimer = 0;
let longPress = () => {};

export function onLongPress(fn) {
  longPress = fn;
}

function cancelPress() {
  clearTimeout(pressTimer);
  pressTimer = 0;
}

function startPress() {
  cancelPress();
  if (sendIcon() !== 'i-mic') return;
  pressTimer = setTimeout(() => {
    pressTimer = 0;
    longPress();
  }, LONG_PRESS_MS);
}

export function wirePress() {
  onChatControl('send', (e) => e.preventDefault(), 'contextmenu');
  onChatControl('send', startPress, 'pointerdown');
  for (const ev of ['pointerup', 'pointerleave', 'pointercancel']) onChatControl('send', cancelPress, ev);
}
