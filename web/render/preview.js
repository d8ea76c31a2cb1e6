/* The HTML preview: an answer's page runs in the frame `pframe`, sandboxed into an origin of
   its own (no allow-same-origin), so it can never reach the app's storage or document. The frame
   loads the host's preview.html, which asks for the page once it is ready and writes it in its
   own place: a frame made from the app's document (srcdoc, blob or data) would inherit the app's
   content policy and could not run the answer's scripts. */

import { messageList } from '../chat-screen/index.js';
import { $, closeOverlay, openOverlay } from '../shell/index.js';
import { titleOf } from './parse.js';

const PREVIEW_SANDBOX = 'allow-scripts allow-forms allow-modals allow-popups';
const PREVIEW_PAGE = 'preview.html';
const PREVIEW_READY = 'preview-ready';

// The HTML the frame's next ready document gets; null once it has been handed over.
let previewHtml = null;

export function openPreview(html) {
  const frame = $('pframe');
  // Set before the document loads: the sandbox of a frame applies from its next navigation.
  frame.setAttribute('sandbox', PREVIEW_SANDBOX);
  $('ptitle').textContent = titleOf(html);
  previewHtml = String(html);
  frame.src = PREVIEW_PAGE;
  const prevw = $('prevw');
  // Modal over the chat: Escape (while focus is outside the frame) or "סגור" closes it.
  openOverlay(prevw, {
    modal: true,
    show: () => { prevw.style.display = 'flex'; },
    hide: hidePreview,
    focus: () => $('pclose'),
    fallback: messageList,
  });
}

// Emptying the frame also stops the page it ran.
function hidePreview() {
  $('prevw').style.display = 'none';
  previewHtml = null;
  $('pframe').src = 'about:blank';
}

// Hands the waiting HTML to the frame's document when that document says it is ready; the
// frame's origin is opaque, so the message cannot name it.
function onFrameMessage(event) {
  const frame = $('pframe');
  if (event.data !== PREVIEW_READY || !frame || event.source !== frame.contentWindow) return;
  if (previewHtml === null) return;
  event.source.postMessage(previewHtml, '*');
  previewHtml = null;
}

function closePreview() {
  closeOverlay($('prevw'));
  hidePreview();
}

export function wirePreview() {
  $('pclose').addEventListener('click', closePreview);
  window.addEventListener('message', onFrameMessage);
}
