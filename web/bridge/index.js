// Bridge: nativeAction, the one call into device services, and the three window callbacks a
// device side calls back.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { accountChanged, confirmPickedFile, onVoiceResult } from './callbacks.js';
import { nativeAction } from './native.js';
import { publish } from '../publish.js';

export { handleCallback } from './callbacks.js';
export { devicePresent, onListen, onNewsAction } from './native.js';

publish({ nativeAction, onVoiceResult, confirmPickedFile, accountChanged });
