/* Handlers that the voice call and the phone commands, which sit above the chat, give it at
   start-up: what saving a key and sending a bot message hand over to them. Until they are given,
   the chat does without (no call resumes, no text is a command). */

let keySaved = () => {};
let commandAnswer = () => null;

// `fn(k)` runs after the key card of bot `k` saved a key and the chat shows its messages again.
export function onKeySaved(fn) {
  keySaved = fn;
}

// `fn(text)` answers a bot chat's message with a result line when it is a phone command, else
// null; the chat then sends the text to the bot as usual.
export function answerCommandsWith(fn) {
  commandAnswer = fn;
}

export function noteKeySaved(k) {
  keySaved(k);
}

export function commandLine(text) {
  return commandAnswer(text);
}
