/* The one pending attachment (pendingAtt) with its bar, clearAtt, and attaching a file through
   the paper-clip button: an image or a PDF is kept as Base64 of its bytes, any other file as
   its text. */

import { note } from '../render/index.js';
import { $ } from '../shell/index.js';

const ATT_MAX_BYTES = 8388608;
const ATT_TEXT_KEEP = 20000;
const ATT_TOO_BIG = 'הקובץ גדול מדי (מעל 8MB).';
const ATT_UNREADABLE = 'לא ניתן לקרוא את הקובץ. הקובץ לא צורף.';
const PDF_MIME = 'application/pdf';

// The Attachment waiting to go with the next message, or null.
export let pendingAtt = null;
// Raised by every pick and every clearAtt, so a file read that completes later is dropped.
let attEpoch = 0;
// Told when a file becomes the pending attachment; the chat redraws its send button.
let attached = () => {};

export function onAttach(listener) {
  attached = listener;
}

export function clearAtt() {
  pendingAtt = null;
  attEpoch++;
  $('attbar').classList.remove('on');
  const img = $('attImg');
  img.style.display = 'none';
  img.removeAttribute('src');
  $('attName').textContent = '';
}

// Makes `att` the pending attachment and shows it in the bar; `thumb` is an image address or
// null for a text file.
export function setAtt(att, thumb, label) {
  pendingAtt = att;
  const img = $('attImg');
  if (thumb) {
    img.src = thumb;
    img.style.display = '';
  } else {
    img.style.display = 'none';
    img.removeAttribute('src');
  }
  $('attName').textContent = label;
  $('attbar').classList.add('on');
  attached();
}

// Puts a sent message's attachment back as the pending one, when that message is edited.
export function restoreAtt(att) {
  attEpoch++;
  const thumb = att.kind === 'image' ? 'data:' + att.mime + ';base64,' + att.data : null;
  setAtt(Object.assign({}, att), thumb, String(att.name || ''));
}

function readFile(file, asDataUrl) {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error);
    if (asDataUrl) r.readAsDataURL(file);
    else r.readAsText(file);
  });
}

// A PDF by its reported type or, when the browser reports none, by its name.
function isPdf(file) {
  return file.type === PDF_MIME || (file.type === '' && /\.pdf$/i.test(file.name));
}

// The pending attachment made of a file's content, and its thumbnail (or null).
function attachmentOf(file, content) {
  const data = content.slice(content.indexOf(',') + 1);
  if (file.type.startsWith('image/')) {
    return [{ kind: 'image', mime: file.type, data: data, name: file.name }, content];
  }
  // A PDF read as text would reach the services as decoded binary; it goes as a document.
  if (isPdf(file)) return [{ kind: 'file', mime: PDF_MIME, data: data, name: file.name }, null];
  return [{ kind: 'text', text: content.slice(0, ATT_TEXT_KEEP), name: file.name }, null];
}

// Makes `file` the pending attachment, or notes why it cannot be.
export async function attachFile(file) {
  if (file.size > ATT_MAX_BYTES) {
    note(ATT_TOO_BIG);
    return;
  }
  const epoch = ++attEpoch;
  const binary = file.type.startsWith('image/') || isPdf(file);
  let content;
  try {
    content = await readFile(file, binary);
  } catch (_) {
    if (epoch === attEpoch) note(ATT_UNREADABLE);
    return;
  }
  if (epoch !== attEpoch) return;
  const [att, thumb] = attachmentOf(file, content);
  setAtt(att, thumb, file.name);
}

export function onFilePicked() {
  const inp = $('fileInp');
  const file = inp.files && inp.files[0];
  // Emptied at once so that the same file can be chosen again.
  inp.value = '';
  if (file) attachFile(file);
}
