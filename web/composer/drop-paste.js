/* Files dropped on the chat screen or pasted into the text field (an image from the clipboard
   included) become the pending attachment, with the picker's types, size limit and messages.
   A file dropped anywhere else is refused, so the window never navigates away to show it. */

import { messagesVisible, onChatControl } from '../chat-screen/index.js';
import { note } from '../render/index.js';
import { attachFile } from './attach.js';

const UNSUPPORTED = 'סוג הקובץ אינו נתמך: אפשר לצרף תמונה, PDF, TXT, CSV או JSON. הקובץ לא צורף.';
// The file input's accept list, as types and name endings.
const TEXT_ENDINGS = /\.(pdf|txt|csv|json)$/i;

function accepted(file) {
  return file.type.startsWith('image/') || TEXT_ENDINGS.test(file.name);
}

function attachGiven(file) {
  if (accepted(file)) attachFile(file);
  else note(UNSUPPORTED);
}

function carriesFiles(e) {
  return !!e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files');
}

function allowDrop(e) {
  if (!carriesFiles(e)) return;
  e.preventDefault();
  e.dataTransfer.dropEffect = messagesVisible() ? 'copy' : 'none';
}

function onDrop(e) {
  if (!carriesFiles(e)) return;
  e.preventDefault();
  const file = e.dataTransfer.files[0];
  if (file && messagesVisible()) attachGiven(file);
}

// A paste with a file takes the first one; a paste of text stays the field's own.
function onPaste(e) {
  const files = e.clipboardData ? e.clipboardData.files : null;
  if (!files || files.length === 0) return;
  e.preventDefault();
  attachGiven(files[0]);
}

// Drops outside the chat screen are only kept from opening the file in the window.
function refuseDrop(e) {
  if (carriesFiles(e)) e.preventDefault();
}

export function wireDropAndPaste() {
  onChatControl('screen', onDrop, 'drop');
  onChatControl('field', onPaste, 'paste');
  document.addEventListener('dragover', allowDrop);
  document.addEventListener('drop', refuseDrop);
}
