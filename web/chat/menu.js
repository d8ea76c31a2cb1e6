/* The chat menu behind the three-dot button: a non-modal overlay whose items the arrow keys,
   Home and End move between. Any click on the page closes it, an item's click after its own
   action; so do Escape and focus leaving it. */

import { $, closeOverlay, isOverlayOpen, openOverlay } from '../shell/index.js';

function visibleItems() {
  return Array.from($('menu').children).filter((b) => b.getClientRects().length > 0);
}

function openMenu() {
  const menu = $('menu');
  openOverlay(menu, {
    show: () => menu.classList.add('on'),
    hide: () => {
      menu.classList.remove('on');
      $('dots').setAttribute('aria-expanded', 'false');
    },
    focus: () => visibleItems()[0],
    fallback: () => $('dots'),
  });
  $('dots').setAttribute('aria-expanded', 'true');
}

// Also hides a menu shown without openOverlay.
export function closeMenu() {
  closeOverlay($('menu'));
  $('menu').classList.remove('on');
}

function toggleMenu(e) {
  e.stopPropagation();
  if (isOverlayOpen($('menu'))) closeMenu();
  else openMenu();
}

const MENU_MOVES = {
  ArrowDown: (i, n) => (i + 1) % n,
  ArrowUp: (i, n) => (i - 1 + n) % n,
  Home: () => 0,
  End: (i, n) => n - 1,
};

function moveInMenu(e) {
  const move = MENU_MOVES[e.key];
  if (!move) return;
  e.preventDefault();
  const items = visibleItems();
  if (!items.length) return;
  const at = items.indexOf(document.activeElement);
  const from = at >= 0 ? at : (e.key === 'ArrowDown' ? -1 : 0);
  items[move(from, items.length)].focus();
}

export function wireMenu() {
  $('dots').addEventListener('click', toggleMenu);
  $('menu').addEventListener('keydown', moveInMenu);
  $('menu').addEventListener('focusout', (e) => {
    if (!$('menu').contains(e.relatedTarget) && e.relatedTarget) closeMenu();
  });
  document.addEventListener('click', closeMenu);
}
