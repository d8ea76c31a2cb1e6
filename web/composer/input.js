/* The composer's text area grows with its content up to 120 px, then scrolls; wireComposer
   attaches the composer's own handlers (sending and drafts are wired by the chat). */

import { $ } from '../shell/index.js';
import { clearAtt, onFilePicked } from './attach.js';
import { wirePicker } from './picker.js';
import { wirePress } from './press.js';

const INPUT_MAX_PX = 120;

export function growInput() {
  const inp = $('inp');
  inp.style.height = 'auto';
  // A hidden text area measures 0; it keeps the automatic height until it is shown.
  if (inp.scrollHeight > 0) inp.style.height = Math.min(inp.scrollHeight, INPUT_MAX_PX) + 'px';
}

export function wireComposer() {
  $('clipBtn').addEventListener('click', () => $('fileInp').click());
  $('fileInp').addEventListener('change', onFilePicked);
  $('attX').addEventListener('click', clearAtt);
  wirePicker();
  wirePress();
}
