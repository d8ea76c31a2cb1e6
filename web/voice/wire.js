/* wireVoice: the call's buttons, and the handlers it gives the composer (long press) and the
   chat (a saved Gemini key resumes a pending dial). */

import { handleCallback, onListen } from '../bridge/index.js';
import { onKeySaved } from '../chat/index.js';
import { onChatControl } from '../chat-screen/index.js';
import { onLongPress } from '../composer/index.js';
import { $ } from '../shell/index.js';
import { closeCall, dialGemini, listenTurn, openCall, resumePendingDial } from './call.js';
import { desktopListen } from './capture.js';
import { onVoiceResult } from './turn.js';

export function wireVoice() {
  onChatControl('dial', dialGemini);
  $('callEnd').addEventListener('click', closeCall);
  $('retryVoice').addEventListener('click', listenTurn);
  onLongPress(openCall);
  onKeySaved(resumePendingDial);
  onListen(desktopListen);
  handleCallback('voiceResult', onVoiceResult);
}
