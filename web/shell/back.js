// The browser's Back (a mouse's back button, Alt+Left) inside the app: it closes what is on top,
// the topmost dialog or overlay, else the shown screen's own way back, which its folder gives
// with onBack (the call hangs up, a chat returns to the home list, a channel to the updates
// tab). An entry whose screen was closed in the page meanwhile is passed over, and once nothing
// is open the app's remaining entries are left too, so every Back does something visible and the
// page itself is left only from the home screen with nothing open.

import { historyDepth, markOpened, steppedForward } from './history-entries.js';
import { closeTopmostOverlay, overlayOpen } from './overlay.js';

// { shown, close } in order of precedence: the first shown one is closed.
const screenBacks = [];

export function onBack(shown, close) {
  screenBacks.push({ shown, close });
}

function topDialog() {
  const open = document.querySelectorAll('dialog[open]');
  return open.length ? open[open.length - 1] : null;
}

function anythingOpen() {
  return !!topDialog() || overlayOpen() || screenBacks.some((s) => s.shown());
}

function closeTopmost() {
  const dialog = topDialog();
  if (dialog) {
    dialog.close();
    return;
  }
  if (closeTopmostOverlay()) return;
  const screen = screenBacks.find((s) => s.shown());
  if (screen) screen.close();
}

// What stays open keeps an entry of its own, so the next Back closes it rather than leaving. A
// step forward reopens nothing and closes nothing.
function onPopState() {
  if (steppedForward()) return;
  closeTopmost();
  if (anythingOpen()) {
    if (historyDepth() === 0) markOpened();
  } else if (historyDepth() > 0) {
    history.back();
  }
}

export function wireBack() {
  window.addEventListener('popstate', onPopState);
}
