// The add-contact sheet behind the home screen's new-contact button, and the messenger host it
// names.

import { addContact, messengerHost, messengerUnsetLine } from '../chat/index.js';
import { $ } from '../shell/index.js';
import { renderList } from './tabs.js';

function openContactSheet() {
  $('contactSheet').style.display = 'flex';
}

function closeContactSheet() {
  $('contactSheet').style.display = 'none';
}

function saveContact() {
  const name = $('cName').value.trim();
  const phone = $('cPhone').value.trim();
  if (!name || !phone) return;
  addContact(name, phone);
  closeContactSheet();
  $('cName').value = '';
  $('cPhone').value = '';
  renderList();
}

export function wireContacts() {
  $('contactHost').textContent = messengerHost();
  $('contactUnset').textContent = messengerUnsetLine();
  $('fabBtn').addEventListener('click', openContactSheet);
  $('contactSheet').addEventListener('click', (e) => {
    if (e.target === e.currentTarget) closeContactSheet();
  });
  $('cSaveBtn').addEventListener('click', saveContact);
}
