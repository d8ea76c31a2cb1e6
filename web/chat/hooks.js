/* Handlers that the voice call and the phone commands, which sit above the chat, give it at
   start-up: what saving a key, sending a bot message and the microphone's click hand over to
   them. Until they are given, the chat does without (no call resumes, no text is a command, no
   dictation). */

let keySaved = () => {};
let commandAnswer = () => null;
let dictation = () => {};

// `fn(k)` runs after the key card of bot `k` saved a key and the chat shows its messages again.
export function onKeySaved(fn) {
  keySaved = fn;
}

// `fn(text)` answers a bot chat's message with a result line when it is a phone command, else
// null; the chat then sends the text to the bot as usual.
export function answerCommandsWith(fn) {
  commandAnswer = fn;
}

// `fn()` starts dictation into the composer, or ends the one under way: the microphone's click.
export function dictateWith(fn) {
  dictation = fn;
}

export function dictate() {
  dictation();
}

export function noteKeySaved(k) {
  keySaved(k);
}

export function commandLine(text) {
  return commandAnswer(text);
}
