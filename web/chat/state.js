/* isBotChat: whether a chat id names one of the bots (a private chat). The chat screen's state
   (the open chat, the pending answer) belongs to the chat screen. */

import { BOTS } from '../gateway/index.js';

export function isBotChat(k) {
  return typeof k === 'string' && Object.prototype.hasOwnProperty.call(BOTS, k);
}
