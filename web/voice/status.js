/* The call screen's status line (callStat) and its retry state: a message beside the button
   "דבר שוב", which starts the next turn. */

import { $ } from '../shell/index.js';

export function setCallStatus(text) {
  $('callStat').textContent = text;
}

export function retry(text) {
  setCallStatus(text);
  $('retryVoice').hidden = false;
}

export function hideRetry() {
  $('retryVoice').hidden = true;
}
