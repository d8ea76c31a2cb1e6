// The updates tab: the news rail, the mail section and the Meridot forum row (only once the build
// names the forum's site; a placeholder site gets no row, as the outlets left as placeholders get
// no button); the updates screen that shows the forum page or a news channel (the bridge's
// `news:<id>`), closed by its back button or by the channel's own.

import { onNewsAction } from '../bridge/index.js';
import { linkBase } from '../chat/index.js';
import { $, markOpened, onBack, show } from '../shell/index.js';
import { homeRow } from './rows.js';
import { SETTINGS, isPlaceholder } from '../settings.js';
import { channelFrame, renderNews } from '../news/index.js';

// The browser's Back returns from the updates screen to the tab.
function showUpdates() {
  show('updView');
  markOpened();
}

function updatesShown() {
  return $('updView').classList.contains('on');
}

function forumAddress() {
  return linkBase(SETTINGS.forumSite) + '/recent';
}

function openForum() {
  channelHeader(false);
  const f = document.createElement('iframe');
  f.title = 'Meridot';
  f.className = 'forumFrame';
  f.src = forumAddress();
  $('updFrame').replaceChildren(f);
  showUpdates();
}

// A news channel brings its own header with its back button; the screen's bar gives way to it.
function channelHeader(on) {
  $('updView').classList.toggle('channelOn', on);
}

// Answers whether a source with that id exists and was opened.
function openChannel(id) {
  const frame = channelFrame(id);
  if (!frame) return false;
  channelHeader(true);
  $('updFrame').replaceChildren(frame);
  showUpdates();
  return true;
}

// Emptying the frame host also stops whatever page it held.
function closeUpdates() {
  $('updFrame').replaceChildren();
  channelHeader(false);
  show('home');
}

// The channel page in the frame asks with this message to be closed (its own back button).
const CHANNEL_BACK = 'channel-back';

function onChannelMessage(event) {
  if (event.data !== CHANNEL_BACK || event.origin !== location.origin) return;
  const frame = $('updFrame').querySelector('iframe');
  if (frame && event.source === frame.contentWindow) closeUpdates();
}

export function wireUpdates() {
  $('updBack').addEventListener('click', closeUpdates);
  onBack(updatesShown, closeUpdates);
  window.addEventListener('message', onChannelMessage);
  onNewsAction(openChannel);
}

// The mail section is drawn by the Google folder, which supplies it at start-up.
let drawMail = () => {};

export function mailSectionWith(render) {
  drawMail = render;
}

export function renderUpdates(parent) {
  renderNews(parent);
  drawMail(parent);
  if (isPlaceholder(SETTINGS.forumSite)) return;
  parent.appendChild(homeRow({
    avatar: '<div class="forumAv">📰</div>',
    name: 'קהילת Meridot',
    line: 'כל הפוסטים האחרונים של הפורום, בזמן אמת',
    open: openForum,
  }));
}
