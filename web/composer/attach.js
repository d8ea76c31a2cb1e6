/* The one pending attachment (pendingAtt) with its bar, clearAtt, and attaching a file through
   the paper-clip button. */

import { note } from '../render/index.js';
import { $ } from '../shell/index.js';

const ATT_MAX_BYTES = 8388608;
const ATT_TEXT_KEEP = 20000;
const ATT_TOO_BIG = 'הקובץ גדול מדי (מעל 8MB).';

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
function setAtt(att, thumb, label) {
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

function readFile(file, asDataUrl) {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error);
    if (asDataUrl) r.readAsDataURL(file);
    else r.readAsText(file);
  });
}

async function attachFile(file) {
  if (file.size > ATT_MAX_BYTES) {
    note(ATT_TOO_BIG);
    return;
  }
  const epoch = ++attEpoch;
  const image = file.type.startsWith('image/');
  let content;
  try {
    content = await readFile(file, image);
  } catch (_) {
    return;
  }
  if (epoch !== attEpoch) return;
  if (image) {
    const data = content.slice(content.indexOf(',') + 1);
    setAtt({ kind: 'image', mime: file.type, data: data, name: file.name }, content, file.name);
  } else {
    setAtt({ kind: 'text', text: content.slice(0, ATT_TEXT_KEEP), name: file.name }, null, file.name);
  }
}

export function onFilePicked() {
  const inp = $('fileInp');
  const file = inp.files && inp.files[0];
  // Emptied at once so that the same file can be chosen again.
  inp.value = '';
  if (file) attachFile(file);
}
