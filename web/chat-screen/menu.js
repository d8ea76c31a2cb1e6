/* The chat menu behind the three-dot button: a non-modal overlay whose items the arrow keys,
   Home and End move between. Any click on the page closes it, an item's click after its own
   action; so do Escape and focus leaving it. */

import { $, closeShown, isOverlayOpen, moveFocusAmong, openOverlay } from '../shell/index.js';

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

// The three-dot button, where focus goes back when what had it is gone.
export function menuButton() {
  return $('dots');
}

export function closeMenu() {
  closeShown($('menu'));
}

function toggleMenu(e) {
  e.stopPropagation();
  if (isOverlayOpen($('menu'))) closeMenu();
  else openMenu();
}

function moveInMenu(e) {
  moveFocusAmong(e, visibleItems());
}

export function wireMenu() {
  $('dots').addEventListener('click', toggleMenu);
  $('menu').addEventListener('keydown', moveInMenu);
  $('menu').addEventListener('focusout', (e) => {
    if (!$('menu').contains(e.relatedTarget) && e.relatedTarget) closeMenu();
  });
  document.addEventListener('click', closeMenu);
}
