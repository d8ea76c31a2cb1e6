// Screens: show(id) makes one full-window screen visible; on a wide window the chat and updates
// screens keep the home list beside them as a side pane.

import { $ } from './dom.js';

/* ---------- the screen switch ---------- */

const SIDE_PANE_MIN_WIDTH = 900;
const SIDE_PANE_SCREENS = ['chat', 'updView'];

// The layout is decided here only: resizing the window later does not re-run it.
export function show(id) {
  for (const screen of document.querySelectorAll('.screen')) {
    screen.classList.toggle('on', screen.id === id);
  }
  const side = window.innerWidth >= SIDE_PANE_MIN_WIDTH && SIDE_PANE_SCREENS.includes(id);
  const home = $('home');
  home.classList.toggle('desktopSide', side);
  if (side) home.classList.add('on');
}
