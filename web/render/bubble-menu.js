/* The menu on each message bubble: a button that opens a short list of what can be done with
   that message (ask again, a new answer, edit, copy). Which items a message has is the chat's
   to say (wireBubbleMenus, given at start-up); this file only shows them. The arrow keys,
   Home and End move between the items, Escape or a click elsewhere closes the menu, and focus
   goes back to the button (or, when the bubble went away with the action, to the composer). */

import { focusComposer } from '../chat-screen/index.js';
import { chatEl, closeOverlay, isOverlayOpen, moveFocusAmong, openOverlay, spriteIcon } from '../shell/index.js';

const BUTTON_LABEL = 'פעולות על ההודעה';

// The message each bubble shows: a growing answer's bubble is given its message when it ends.
const messageOfBubble = new WeakMap();
let actionsOf = () => [];
let shown = null;
// While an item's action runs: focus it moves elsewhere (editing moves it to the composer) must
// stay there, not come back to the button when the menu closes.
let acting = false;

export function bindMessage(b, m) {
  messageOfBubble.set(b, m);
}

function closeBubbleMenu() {
  if (shown) closeOverlay(shown);
}

function itemButton(item) {
  const btn = chatEl('button', '', item.label);
  btn.type = 'button';
  btn.setAttribute('role', 'menuitem');
  btn.tabIndex = -1;
  btn.addEventListener('click', (e) => {
    e.stopPropagation();
    // The action first: when it takes the bubble away, closing sends focus to the composer.
    acting = true;
    try {
      item.run();
    } finally {
      acting = false;
    }
    closeBubbleMenu();
  });
  return btn;
}

function openBubbleMenu(b, opener) {
  const m = messageOfBubble.get(b);
  const items = m ? actionsOf(m, b) : [];
  if (items.length === 0) return;
  const menu = chatEl('div', 'menu bmenu');
  menu.setAttribute('role', 'menu');
  menu.setAttribute('aria-label', BUTTON_LABEL);
  menu.dir = 'rtl';
  menu.append(...items.map(itemButton));
  menu.addEventListener('keydown', (e) => moveFocusAmong(e, Array.from(menu.children)));
  menu.addEventListener('focusout', (e) => {
    if (!acting && e.relatedTarget && !menu.contains(e.relatedTarget)) closeOverlay(menu);
  });
  openOverlay(menu, {
    show: () => {
      b.appendChild(menu);
      menu.classList.add('on');
      opener.setAttribute('aria-expanded', 'true');
      shown = menu;
    },
    hide: () => {
      menu.remove();
      opener.setAttribute('aria-expanded', 'false');
      if (shown === menu) shown = null;
    },
    focus: () => menu.firstElementChild,
    fallback: focusTarget,
  });
  menu.scrollIntoView({ block: 'nearest' });
}

// Where focus goes when the bubble whose menu had it is gone: the composer.
function focusTarget() {
  focusComposer();
  return document.activeElement;
}

// Gives bubble b showing message m its menu button.
export function addMenuButton(b, m) {
  bindMessage(b, m);
  const btn = chatEl('button', 'bmBtn');
  btn.type = 'button';
  btn.setAttribute('aria-label', BUTTON_LABEL);
  btn.setAttribute('aria-haspopup', 'menu');
  btn.setAttribute('aria-expanded', 'false');
  btn.appendChild(spriteIcon('i-dots'));
  btn.addEventListener('click', (e) => {
    e.stopPropagation();
    const open = shown && b.contains(shown);
    closeBubbleMenu();
    if (!open) openBubbleMenu(b, btn);
  });
  b.appendChild(btn);
}

// Takes the chat's `fn(m, b)`, which lists the items of message m in bubble b ([{ label, run }]);
// a click anywhere outside an open bubble menu closes it.
export function wireBubbleMenus(fn) {
  actionsOf = fn;
  document.addEventListener('click', (e) => {
    if (shown && isOverlayOpen(shown) && !shown.contains(e.target)) closeBubbleMenu();
  });
}
