// Screens: show(id) makes one full-window screen visible; on a wide window the chat and updates
// screens keep the side pane (the screen marked data-side-pane, the home list) beside them. Each
// screen names in its data-start the element inside it where focus goes when the screen that
// held focus is hidden.

/* ---------- the screen switch ---------- */

const SIDE_PANE_MIN_WIDTH = 900;
const SIDE_PANE_SCREENS = ['chat', 'updView'];

function sidePane() {
  return document.querySelector('.screen[data-side-pane]');
}

// The layout is decided here only: resizing the window later does not re-run it.
export function show(id) {
  let shown = null;
  for (const screen of document.querySelectorAll('.screen')) {
    screen.classList.toggle('on', screen.id === id);
    if (screen.id === id) shown = screen;
  }
  const side = window.innerWidth >= SIDE_PANE_MIN_WIDTH && SIDE_PANE_SCREENS.includes(id);
  const pane = sidePane();
  pane.classList.toggle('desktopSide', side);
  if (side) pane.classList.add('on');
  keepFocusOnScreen(shown);
}

// Whether the shown screen has the side pane beside it.
export function sidePaneShown() {
  return sidePane().classList.contains('desktopSide');
}

// Focus on an element that just went out of sight would leave the keyboard user nowhere.
function keepFocusOnScreen(screen) {
  const a = document.activeElement;
  if (!a || a === document.body || a.getClientRects().length > 0) return;
  const start = screen && screen.dataset.start ? screen.querySelector(screen.dataset.start) : null;
  if (start && start.getClientRects().length > 0) start.focus({ preventScroll: true });
}
