// Building blocks of the home list: one list row and featureButton.

import { fillIsolated } from '../render/index.js';
import { IMG, escapeAttr } from '../shell/index.js';

// Rows are cloned from one parsed skeleton and each distinct avatar markup is parsed once, so a
// list of hundreds of contacts builds in a few milliseconds.
const HOME_ROW_SKELETON =
  '<div class="rt"><b></b><div class="ln"><span dir="auto"></span></div></div><div class="tm"></div>';
const HOME_AVATAR_CACHE_MAX = 256;

let homeRowProto = null;
const homeAvatarCache = new Map();

// An avatar holder filled with fixed markup (gav, contactAv, bot image).
function homeAvatarBox(markup) {
  let box = homeAvatarCache.get(markup);
  if (!box) {
    box = document.createElement('div');
    box.className = 'rav';
    box.innerHTML = markup;
    if (homeAvatarCache.size >= HOME_AVATAR_CACHE_MAX) homeAvatarCache.clear();
    homeAvatarCache.set(markup, box);
  }
  return box.cloneNode(true);
}

export function homeBotAvatar(k, sz) {
  return '<img class="av" src="' + escapeAttr(IMG[k]) + '" width="' + sz + '" height="' + sz +
    '" alt="">';
}

// A row's unread count: a badge at the end of its second line, read after the name as `spoken`.
function markUnread(row, n, spoken) {
  row.classList.add('unread');
  const said = document.createElement('span');
  said.className = 'srOnly';
  said.textContent = spoken;
  row.querySelector('.rt > b').after(said);
  const badge = document.createElement('span');
  badge.className = 'badge';
  badge.setAttribute('aria-hidden', 'true');
  badge.textContent = String(n);
  row.querySelector('.ln').appendChild(badge);
}

// A list row: avatar, name over a second line (icon, then plain text cut by the row's width),
// and the time; with `unread`, the count ({ n, spoken }). `open` runs on click, and on Enter or
// Space (the list's key handler clicks the focused row). A chat's row carries its chat id in
// data-chat.
export function homeRow({ avatar, name, line, icon, stamp, open, chat, unread }) {
  if (!homeRowProto) {
    homeRowProto = document.createElement('div');
    homeRowProto.className = 'row';
    homeRowProto.setAttribute('role', 'button');
    homeRowProto.tabIndex = 0;
    homeRowProto.innerHTML = HOME_ROW_SKELETON;
  }
  const row = homeRowProto.cloneNode(true);
  if (chat) row.dataset.chat = chat;
  const rt = row.firstChild;
  const ln = rt.lastChild;
  rt.firstChild.textContent = name;
  fillIsolated(ln.lastChild, line);
  if (icon) ln.prepend(icon);
  row.lastChild.textContent = stamp || '';
  row.prepend(homeAvatarBox(avatar));
  if (unread) markUnread(row, unread.n, unread.spoken);
  row.addEventListener('click', open);
  return row;
}

export function featureButton(parent, label, fn) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = 'featureButton';
  b.textContent = label;
  b.addEventListener('click', fn);
  parent.appendChild(b);
  return b;
}

export function homeHint(parent, text) {
  const d = document.createElement('div');
  d.className = 'hint';
  d.textContent = text;
  parent.appendChild(d);
}
