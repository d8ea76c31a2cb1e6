// The add-contact sheet behind the home screen's new-contact button, and the messenger host it
// names. The sheet is modal: Escape or a click beside the panel closes it, and Enter in either
// field saves.

import { addContact, messengerHost, messengerUnsetLine } from '../chat/index.js';
import { fillIsolated } from '../render/index.js';
import { $, closeOverlay, openOverlay, refreshList } from '../shell/index.js';

function openContactSheet() {
  const sheet = $('contactSheet');
  openOverlay(sheet, {
    modal: true,
    show: () => { sheet.style.display = 'flex'; },
    hide: () => { sheet.style.display = 'none'; },
    focus: () => $('cName'),
    fallback: () => $('fabBtn'),
  });
}

function closeContactSheet() {
  closeOverlay($('contactSheet'));
}

// An empty field takes focus, so Enter on an unfinished form shows where to type.
function saveContact() {
  const name = $('cName').value.trim();
  const phone = $('cPhone').value.trim();
  if (!name || !phone) {
    $(name ? 'cPhone' : 'cName').focus();
    return;
  }
  addContact(name, phone);
  closeContactSheet();
  $('cName').value = '';
  $('cPhone').value = '';
  refreshList();
}

function saveOnEnter(e) {
  if (e.key !== 'Enter' || e.isComposing) return;
  e.preventDefault();
  saveContact();
}

export function wireContacts() {
  $('contactHost').textContent = messengerHost();
  fillIsolated($('contactUnset'), messengerUnsetLine());
  $('fabBtn').addEventListener('click', openContactSheet);
  $('contactSheet').addEventListener('click', (e) => {
    if (e.target === e.currentTarget) closeContactSheet();
  });
  $('cSaveBtn').addEventListener('click', saveContact);
  $('cName').addEventListener('keydown', saveOnEnter);
  $('cPhone').addEventListener('keydown', saveOnEnter);
}
