/* The HTML preview: an answer's page runs in the frame `pframe`, sandboxed into an origin of
   its own (no allow-same-origin), so it can never reach the app's storage or document. */

import { $ } from '../shell/index.js';
import { titleOf } from './parse.js';

const PREVIEW_SANDBOX = 'allow-scripts allow-forms allow-modals allow-popups';

export function openPreview(html) {
  const frame = $('pframe');
  // Set before the document loads: the sandbox of a frame applies from its next navigation.
  frame.setAttribute('sandbox', PREVIEW_SANDBOX);
  $('ptitle').textContent = titleOf(html);
  frame.srcdoc = String(html);
  $('prevw').style.display = 'flex';
}

function closePreview() {
  $('prevw').style.display = 'none';
  $('pframe').srcdoc = '';
}

export function wirePreview() {
  $('pclose').addEventListener('click', closePreview);
}
