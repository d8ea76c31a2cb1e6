// The updates tab: the news rail, the mail section and the Meridot forum row, and the forum page
// shown in the updates screen.

import { linkBase } from '../chat/index.js';
import { fillIsolated } from '../render/index.js';
import { $, show } from '../shell/index.js';
import { homeRow } from './rows.js';
import { SETTINGS, isPlaceholder, unsetLine } from '../settings.js';
import { renderNews } from '../news/index.js';

function forumAddress() {
  return linkBase(SETTINGS.forumSite) + '/recent';
}

// An unset forum gets its line in place of the frame, never a page that cannot load.
function forumUnsetNotice() {
  const p = document.createElement('p');
  p.className = 'unsetNotice';
  p.dir = 'rtl';
  fillIsolated(p, unsetLine('כתובת הפורום', 'forumSite', SETTINGS.forumSite));
  return p;
}

function openForum() {
  if (isPlaceholder(SETTINGS.forumSite)) {
    $('updFrame').replaceChildren(forumUnsetNotice());
    show('updView');
    return;
  }
  const f = document.createElement('iframe');
  f.title = 'Meridot';
  f.className = 'forumFrame';
  f.src = forumAddress();
  $('updFrame').replaceChildren(f);
  show('updView');
}

// Emptying the frame host also stops whatever page it held.
export function closeUpdates() {
  $('updFrame').replaceChildren();
  show('home');
}

// The mail section is drawn by the Google folder, which supplies it at start-up.
let drawMail = () => {};

export function mailSectionWith(render) {
  drawMail = render;
}

export function renderUpdates(parent) {
  renderNews(parent);
  drawMail(parent);
  parent.appendChild(homeRow({
    avatar: '<div class="forumAv">📰</div>',
    name: 'קהילת Meridot',
    line: 'כל הפוסטים האחרונים של הפורום, בזמן אמת',
    open: openForum,
  }));
}
