// Contacts: the stored list, the chat-id helpers isContact and contactOf, addContact, the letter
// avatar contactAv, and sendToContact, which keeps a contact chat's message and hands it to the
// messenger's click-to-chat link.

import { cur } from '../chat-screen/index.js';
import { bubble, errMsg, scrollToEnd } from '../render/index.js';
import { escapeAttr } from '../shell/index.js';
import {
  STORE_KEYS, appendMessage, isStoredObject, newUserMessage, saveHist, store,
} from '../store/index.js';
import { SETTINGS, isPlaceholder, unsetLine } from '../settings.js';

export const CONTACT_PREFIX = 'contact:';

/* ---------- the stored list ---------- */

function contactField(v) {
  return typeof v === 'string' ? v : '';
}

// The stored contacts in order of creation, as {id, name, phone} strings; entries that are not
// contact records are passed over.
export function contacts() {
  const v = store.get(STORE_KEYS.contacts, []);
  if (!Array.isArray(v)) return [];
  const out = [];
  for (const c of v) {
    if (isStoredObject(c) && typeof c.id === 'string' && c.id !== '') {
      out.push({ id: c.id, name: contactField(c.name), phone: contactField(c.phone) });
    }
  }
  return out;
}

export function isContact(k) {
  return typeof k === 'string' && k.startsWith(CONTACT_PREFIX);
}

export function contactOf(k) {
  if (!isContact(k)) return null;
  const id = k.slice(CONTACT_PREFIX.length);
  return contacts().find((c) => c.id === id) || null;
}

// Appends to the stored array as it is, so entries this page cannot read are kept.
export function addContact(name, phone) {
  const stored = store.get(STORE_KEYS.contacts, []);
  const list = Array.isArray(stored) ? stored : [];
  list.push({ id: String(Date.now()), name, phone });
  store.set(STORE_KEYS.contacts, list);
}

/* ---------- avatar ---------- */

// Markup of a square letter tile: the first character of the name, upper-cased, or "?".
export function contactAv(name, sz) {
  const size = sz || 52;
  const trimmed = String(name == null ? '' : name).trim();
  const letter = trimmed ? Array.from(trimmed)[0].toUpperCase() : '?';
  return '<div class="cav" style="width:' + size + 'px;height:' + size + 'px;font-size:' +
    Math.round(0.4 * size) + 'px">' + escapeAttr(letter) + '</div>';
}

/* ---------- messenger link ---------- */

export function linkBase(v) {
  return String(v).replace(/\/+$/, '');
}

// The line for an unset messenger link, or '' when it is set.
export function messengerUnsetLine() {
  return isPlaceholder(SETTINGS.messengerLink)
    ? unsetLine('כתובת המסנג\'ר', 'messengerLink', SETTINGS.messengerLink)
    : '';
}

export function messengerHost() {
  try {
    return new URL(SETTINGS.messengerLink).host;
  } catch (_) {
    return linkBase(SETTINGS.messengerLink);
  }
}

// Digits and "+" only, less one leading "+"; no country code is added.
function linkPhone(phone) {
  return phone.replace(/[^\d+]/g, '').replace(/^\+/, '');
}

function messengerAddress(phone, text) {
  return linkBase(SETTINGS.messengerLink) + '/' + linkPhone(phone) +
    '?text=' + encodeURIComponent(text);
}

export function sendToContact(text, att) {
  if (!text && !att) return;
  const k = cur;
  const m = newUserMessage(text, att, 'קובץ');
  appendMessage(k, m);
  saveHist(k);
  bubble(m);
  scrollToEnd();
  const c = contactOf(k);
  if (!text || !c || !c.phone) return;
  const unset = messengerUnsetLine();
  if (unset) {
    errMsg(unset);
    return;
  }
  // The outside page gets no handle on this window.
  window.open(messengerAddress(c.phone, text), '_blank', 'noopener');
}
