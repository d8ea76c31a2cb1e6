// The chats tab: the community, the four bots and the contacts, in that fixed order, filtered by
// the search field, each with the last stored message as its preview. A chat the search finds
// by the words of a message, not by its name, shows that message's line and opens at it.

import {
  CONTACT_PREFIX, contactAv, contacts, isContact, openChat, openChatAt,
} from '../chat/index.js';
import { BOTS, KEYS, hasKey } from '../gateway/index.js';
import { isolate, plainLine, time } from '../render/index.js';
import { chatScreenShown, cur } from '../chat-screen/index.js';
import { $, gav, spriteIcon } from '../shell/index.js';
import { isSaved, lastStored, storedText, unreadCounts } from '../store/index.js';
import { chipEmptyText, chipTest } from './chips.js';
import { messageHits } from './message-search.js';
import { homeBotAvatar, homeHint, homeRow } from './rows.js';
import { unreadRowText } from './unread.js';

const HOME_COMMUNITY = 'community';

function chatItems() {
  const items = [{ id: HOME_COMMUNITY, name: 'הקהילה', avatar: gav(52) }];
  for (const k of KEYS) items.push({ id: k, name: BOTS[k].n, avatar: homeBotAvatar(k, 52) });
  for (const c of contacts()) {
    items.push({ id: CONTACT_PREFIX + c.id, name: c.name, phone: c.phone,
      avatar: contactAv(c.name, 52) });
  }
  return items;
}

// A name holding the text as typed, or an id holding it in lower case ("con" finds contacts).
function matchesSearch(item, text) {
  return !text || item.name.includes(text) || item.id.includes(text.toLowerCase());
}

function speakerName(who) {
  if (typeof who !== 'string') return '';
  return Object.prototype.hasOwnProperty.call(BOTS, who) ? BOTS[who].n : who;
}

// A user's message as typed; an answer as the words its reader sees, without Markdown markers.
function previewText(m) {
  return m.r === 'user' ? storedText(m) : plainLine(storedText(m));
}

function chatPreview(item, last) {
  if (last) {
    if (item.id !== HOME_COMMUNITY) return previewText(last);
    const name = last.r === 'user' ? 'אתה' : speakerName(last.who);
    return (name ? name + ': ' : '') + isolate(previewText(last));
  }
  if (isContact(item.id)) return item.phone;
  if (item.id === HOME_COMMUNITY) return 'כל ה-AI בשיחה אחת';
  return hasKey(item.id) ? BOTS[item.id].sub : 'הקש כדי להוסיף מפתח API';
}

export function stampOf(m) {
  return m && Number.isFinite(m.t) ? time(m.t) : '';
}

// The chat open beside the list (two panes), whose row is marked; none while home is alone.
function chatBeside() {
  return $('home').classList.contains('desktopSide') && chatScreenShown()
    ? cur : null;
}

// The rows go into a list, each in an item of its own; the arrow keys move between the rows.
function chatList() {
  const box = document.createElement('div');
  box.className = 'chatRows';
  box.setAttribute('role', 'list');
  box.setAttribute('aria-label', "צ'אטים");
  return box;
}

function listItem(row) {
  const li = document.createElement('div');
  li.className = 'rowItem';
  li.setAttribute('role', 'listitem');
  li.appendChild(row);
  return li;
}

function unreadMark(n) {
  return n ? { n: n, spoken: unreadRowText(n) } : null;
}

// The row's line, time and opening: the last message, or with `hit`, the message the search
// found in the chat, opened at.
function rowOf(item, hit, unread) {
  if (hit) {
    return {
      line: plainLine(hit.line),
      stamp: stampOf(hit),
      open: () => openChatAt(item.id, hit.seq),
      unread,
    };
  }
  const last = lastStored(item.id);
  const ticked = !!last && last.r === 'user' && isSaved(last) && item.id !== HOME_COMMUNITY;
  return {
    icon: ticked ? spriteIcon('i-tick') : null,
    line: chatPreview(item, last),
    stamp: stampOf(last),
    open: () => openChat(item.id),
    unread,
  };
}

export function renderChats(parent) {
  const text = $('q').value.trim();
  const open = chatBeside();
  const counts = unreadCounts();
  const passes = chipTest(counts);
  const hits = messageHits(text);
  const box = chatList();
  for (const item of chatItems()) {
    if (!passes(item.id)) continue;
    const byName = matchesSearch(item, text);
    if (!byName && !hits.has(item.id)) continue;
    const row = homeRow({
      avatar: item.avatar,
      name: item.name,
      chat: item.id,
      ...rowOf(item, byName ? null : hits.get(item.id), unreadMark(counts[item.id])),
    });
    if (item.id === open) {
      row.classList.add('cur');
      row.setAttribute('aria-current', 'true');
    }
    box.appendChild(listItem(row));
  }
  parent.appendChild(box);
  if (!box.firstChild && chipEmptyText()) homeHint(parent, chipEmptyText());
}
