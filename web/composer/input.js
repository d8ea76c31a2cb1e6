/* wireComposer attaches the composer's own handlers: the paper clip, the file input, the
   attachment's remove button, the emoji panel, the long press, the keys that tell a hardware
   keyboard, and files dropped or pasted (the text field, sending and drafts are the chat
   screen's and the chat's). */

import { $ } from '../shell/index.js';
import { clearAtt, onFilePicked } from './attach.js';
import { wireDropAndPaste } from './drop-paste.js';
import { wireEnterKey } from './enter-key.js';
import { wirePicker } from './picker.js';
import { wirePress } from './press.js';

export function wireComposer() {
  $('clipBtn').addEventListener('click', () => $('fileInp').click());
  $('fileInp').addEventListener('change', onFilePicked);
  $('attX').addEventListener('click', clearAtt);
  wirePicker();
  wirePress();
  wireEnterKey();
  wireDropAndPaste();
}
