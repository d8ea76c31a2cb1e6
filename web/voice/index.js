// Voice: the spoken call with a bot (call screen, capture, transcription, speech), and
// nativeAction as the call and the phone commands reach the bridge on window. This entry module
// exports what other folders use; publish puts the names that device code and the tests reach on
// window.

import { closeCall, dialGemini, listenTurn, openCall } from './call.js';
import { desktopListen, recordGemini, stopDesktopRecording } from './capture.js';
import { geminiTTS } from './gemini-audio.js';
import { playPcm16, speakFallback } from './playback.js';
import { callActive, sessionId } from './state.js';
import { retry } from './status.js';
import { publish, publishLive } from '../publish.js';

export { nativeAction } from './bridge.js';
export { cancelPendingDial, dialGemini } from './call.js';
export { handUtterancesTo } from './hooks.js';
export { callActive } from './state.js';
export { setCallStatus } from './status.js';
export { wireVoice } from './wire.js';

publish({
  dialGemini, openCall, closeCall, retry, listenTurn, desktopListen, recordGemini,
  stopDesktopRecording, geminiTTS, playPcm16, speakFallback,
});
publishLive({
  callActive: () => callActive, sessionId: () => sessionId,
});
