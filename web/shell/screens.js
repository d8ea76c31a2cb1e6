// Screens: show(id) makes one full-window screen visible; on a wide window the chat and updates
// screens keep the home list beside them as a side pane.

import { $ } from './dom.js';

/* ---------- the screen switch ---------- */

const SIDE_PANE_MIN_WIDTH = 900;
const SIDE_PANE_SCREENS = ['chat', 'updView'];

// Where focus goes when the screen that held it is hidden: home's selected tab, the chat's
// name, the updates' back button, the call's hang-up.
const SCREEN_START = {
  home: '#home [role="tab"][aria-selected="true"]',
  chat: '#cname',
  updView: '#updBack',
  callScr: '#callEnd',
};

// The layout is decided here only: resizing the window later does not re-run it.
export function show(id) {
  for (const screen of document.querySelectorAll('.screen')) {
    screen.classList.toggle('on', screen.id === id);
  }
  const side = window.innerWidth >= SIDE_PANE_MIN_WIDTH && SIDE_PANE_SCREENS.includes(id);
  const home = $('home');
  home.classList.toggle('desktopSide', side);
  if (side) home.classList.add('on');
  keepFocusOnScreen(id);
}

// Focus on an element that just went out of sight would leave the keyboard user nowhere.
function keepFocusOnScreen(id) {
  const a = document.activeElement;
  if (!a || a === document.body || a.getClientRects().length > 0) return;
  const start = SCREEN_START[id] ? document.querySelector(SCREEN_START[id]) : null;
  if (start && start.getClientRects().length > 0) start.focus({ preventScroll: true });
}
