/* wireVoice: the call's buttons, and the handlers it gives the composer (long press) and the
   chat (opening a chat gives up a pending dial; a saved Gemini key resumes it). */

import { handleCallback, onListen } from '../bridge/index.js';
import { onChatOpened, onKeySaved } from '../chat/index.js';
import { onLongPress } from '../composer/index.js';
import { $ } from '../shell/index.js';
import { cancelPendingDial, closeCall, dialGemini, listenTurn, openCall, resumePendingDial } from './call.js';
import { desktopListen } from './capture.js';
import { onVoiceResult } from './turn.js';

export function wireVoice() {
  $('dial').addEventListener('click', dialGemini);
  $('callEnd').addEventListener('click', closeCall);
  $('retryVoice').addEventListener('click', listenTurn);
  onLongPress(openCall);
  onChatOpened(cancelPendingDial);
  onKeySaved(resumePendingDial);
  onListen(desktopListen);
  handleCallback('voiceResult', onVoiceResult);
}
