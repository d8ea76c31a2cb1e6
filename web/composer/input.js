/* wireComposer attaches the composer's own handlers: the paper clip, the file input, the
   attachment's remove button, the emoji panel and the long press (the text field, sending and
   drafts are the chat screen's and the chat's). */

import { $ } from '../shell/index.js';
import { clearAtt, onFilePicked } from './attach.js';
import { wirePicker } from './picker.js';
import { wirePress } from './press.js';

export function wireComposer() {
  $('clipBtn').addEventListener('click', () => $('fileInp').click());
  $('fileInp').addEventListener('change', onFilePicked);
  $('attX').addEventListener('click', clearAtt);
  wirePicker();
  wirePress();
}
