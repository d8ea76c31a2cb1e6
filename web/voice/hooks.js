/* Handlers that the phone commands, which sit above the call, give it at start-up.
   dictation(text): true when the command panel waits for dictation and took the text.
   command(text): the result line when the text is a phone command (already carried out), else
   null.
   captureGaveUp(message): a capture outside a call ended without text; message is the failure
   to show, or null when recognition stopped silently. */

const hooks = {
  dictation: () => false,
  command: () => null,
  captureGaveUp: () => {},
};

export function handUtterancesTo(given) {
  Object.assign(hooks, given);
}

export function takenAsDictation(text) {
  return hooks.dictation(text);
}

export function commandResult(text) {
  return hooks.command(text);
}

export function captureGaveUp(message) {
  hooks.captureGaveUp(message);
}
