/* A reply as it grows: the text and the thinking received so far, and how the answer ended.
   Each service's reader adds to it and calls `show`, which hands it to the caller's onText; at
   the end `settle` turns a refusal or a safety stop into a failure and an empty text into the
   no-answer placeholder. */

import { NO_ANSWER, refusalError } from './errors.js';

export function newReply(onText) {
  return {
    text: '',
    thinking: '',
    // 'cut' at the length limit, 'refused' or 'blocked' with `reason`, else ''.
    end: '',
    reason: '',
    show() {
      if (onText) onText(this);
    },
  };
}

// The finished reply's text: a refusal or a block fails with its reason; a cut answer is kept.
export function settle(reply) {
  if (reply.end === 'refused' || reply.end === 'blocked') {
    throw refusalError(reply.reason || (reply.end === 'blocked' ? 'SAFETY' : ''));
  }
  if (!reply.text) reply.text = NO_ANSWER;
  reply.show();
  return reply.text;
}
