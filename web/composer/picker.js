/* The emoji panel emojiBox with its two tabs: the emoji (EMOJIS, inserted into the text at the
   caret) and the stickers (drawn on a canvas, picked as the pending attachment). The panel is
   rebuilt on every opening and every tab switch, and closed by a click outside it or Escape. */

import { insertInComposer } from '../chat-screen/index.js';
import { $, closeShown, isOverlayOpen, openOverlay } from '../shell/index.js';
import { setAtt } from './attach.js';

export const EMOJIS = '😀 😁 😂 🤣 😊 😍 😘 😎 🤔 😅 😇 🙃 😉 🥰 😢 😭 😡 😱 🙏 👍 👎 👏 🙌 💪 🤝 👋 ✌️ 🤞 ❤️ 🧡 💛 💚 💙 💜 🖤 💔 ✨ 🔥 ⭐ 🎉 🎂 🎁 ☕ 🍕 🍔 🍎 🙂 😐 😴 🤗 😷 🤒 🌙 ☀️ 🌧️ ❄️ 🌸 📱 💻 📷 🎵 ✅ ❌ ❓ ❗'.split(' ');

const STICKERS = '😂 😍 😎 😭 🔥 ❤️ 👍 🎉 🤔 😱 💪 👑 🤩 🙌 😴 🤖 🥳 😇 😜 💯 🤯 😡 👋 🙏'.split(' ');

const STICKER_PX = 160;

/* ---------- tabs ---------- */

function tab(text, selected, build) {
  const b = document.createElement('button');
  b.type = 'button';
  b.setAttribute('role', 'tab');
  b.setAttribute('aria-selected', String(selected));
  b.textContent = text;
  // The panel is rebuilt under the pressed tab; focus follows to the new one.
  b.addEventListener('click', () => {
    const hadFocus = document.activeElement === b;
    build();
    if (hadFocus) $('emojiBox').querySelector('[role="tab"][aria-selected="true"]').focus();
  });
  return b;
}

function tabs(selected) {
  const row = document.createElement('div');
  row.className = 'pickerTabs';
  row.setAttribute('role', 'tablist');
  row.setAttribute('aria-label', 'אימוג׳י וסטיקרים');
  row.append(tab('😀 אימוג׳י', selected === 'emoji', buildEmoji),
    tab('▧ סטיקרים', selected === 'stickers', buildStickers));
  return row;
}

/* ---------- emoji ---------- */

export function buildEmoji() {
  const box = $('emojiBox');
  const cells = EMOJIS.map((e) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = e;
    // A pick made with the keyboard keeps focus in the panel, so several can be picked in a row.
    b.addEventListener('click', (ev) => insertInComposer(e, ev.detail === 0));
    return b;
  });
  box.replaceChildren(tabs('emoji'), ...cells);
}

/* ---------- stickers ---------- */

// The sticker of `emoji`: a PNG data URL of a 160 x 160 transparent canvas.
function drawSticker(emoji) {
  const c = document.createElement('canvas');
  c.width = STICKER_PX;
  c.height = STICKER_PX;
  const g = c.getContext('2d');
  g.font = '112px sans-serif';
  g.textAlign = 'center';
  g.textBaseline = 'middle';
  g.shadowColor = '#0005';
  g.shadowBlur = 5;
  g.fillText(emoji, 80, 83);
  return c.toDataURL('image/png');
}

function pickSticker(url) {
  const data = url.slice(url.indexOf(',') + 1);
  setAtt({ kind: 'image', mime: 'image/png', data: data, name: 'sticker.png', sticker: true }, url, 'סטיקר');
  closePicker();
}

export function buildStickers() {
  const box = $('emojiBox');
  const cells = STICKERS.map((e) => {
    const url = drawSticker(e);
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'stk';
    const img = document.createElement('img');
    img.src = url;
    img.alt = e;
    b.appendChild(img);
    b.addEventListener('click', () => pickSticker(url));
    return b;
  });
  box.replaceChildren(tabs('stickers'), ...cells);
}

/* ---------- panel ---------- */

// Opened from the keyboard, focus moves to the panel's first tab; opened by the mouse, it stays
// in the text field with its caret.
function togglePanel(e) {
  e.stopPropagation();
  const box = $('emojiBox');
  if (isOverlayOpen(box)) {
    closePicker();
    return;
  }
  buildEmoji();
  openOverlay(box, {
    show: () => box.classList.add('on'),
    hide: () => {
      box.classList.remove('on');
      $('emojiBtn').setAttribute('aria-expanded', 'false');
    },
    moveFocus: e.detail === 0,
    fallback: () => $('emojiBtn'),
  });
  $('emojiBtn').setAttribute('aria-expanded', 'true');
}

export function closePicker() {
  closeShown($('emojiBox'));
}

// A tab button's click rebuilds the panel and so detaches the button before the click reaches
// the document; the check is therefore on where the click happened, not on what holds it now.
function closeOnOutsideClick(e) {
  const box = $('emojiBox');
  if (!box.classList.contains('on')) return;
  const path = e.composedPath();
  if (path.includes(box) || path.includes($('emojiBtn'))) return;
  closePicker();
}

export function wirePicker() {
  $('emojiBtn').addEventListener('click', togglePanel);
  document.addEventListener('click', closeOnOutsideClick);
}
