/* wireVoice: the call's buttons, and the handlers it gives the composer (long press), the chat
   (the microphone's click dictates; a saved Gemini key resumes a pending dial) and the browser's
   Back (hang-up). */

import { handleCallback, onListen } from '../bridge/index.js';
import { dictateWith, onKeySaved } from '../chat/index.js';
import { onChatControl } from '../chat-screen/index.js';
import { onLongPress } from '../composer/index.js';
import { $, onBack } from '../shell/index.js';
import { closeCall, dialOpenChat, listenTurn, openCall, resumePendingDial } from './call.js';
import { desktopListen } from './capture.js';
import { toggleDictation } from './dictation.js';
import { callActive } from './state.js';
import { onVoiceResult } from './turn.js';

export function wireVoice() {
  onChatControl('dial', dialOpenChat);
  $('callEnd').addEventListener('click', closeCall);
  onBack(() => callActive, closeCall);
  $('retryVoice').addEventListener('click', listenTurn);
  onLongPress(openCall);
  dictateWith(toggleDictation);
  onKeySaved(resumePendingDial);
  onListen(desktopListen);
  handleCallback('voiceResult', onVoiceResult);
}
