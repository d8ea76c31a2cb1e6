// Phone: the phone-command interpreter (parsePhoneCommand, resolveDevice) and its command
// panel. wirePhone attaches the panel and hands the chat and the call the interpreter's hooks,
// which take only a whole command and only where a device carries it out (chatCommand).
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { handleCallback } from '../bridge/index.js';
import { answerCommandsWith } from '../chat/index.js';
import { handUtterancesTo } from '../voice/index.js';
import {
  commandPanel, confirmPickedFile, deviceResult, dictationGaveUp, localSpeech, runDevice,
  takeDictation, wirePanel,
} from './panel.js';
import { parsePhoneCommand } from './parse.js';
import { resolveDevice, systemAction } from './resolve.js';
import { APP_ALIASES, commandSettings, screenActions } from './tables.js';
import { chatCommand } from './whole-command.js';
import { publish, publishLive } from '../publish.js';

export { commandPanel } from './panel.js';

export function wirePhone() {
  wirePanel();
  answerCommandsWith(chatCommand);
  handUtterancesTo({ dictation: takeDictation, command: chatCommand, captureGaveUp: dictationGaveUp });
  handleCallback('pickedFile', confirmPickedFile);
}

publish({
  parsePhoneCommand, resolveDevice, systemAction, runDevice, deviceResult, commandPanel,
  commandSettings, screenActions, APP_ALIASES,
});
publishLive({ localSpeech: () => localSpeech });
