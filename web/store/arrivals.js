// answerArrived: the one place the chat and the community report a bot's message that was just
// added to a chat's history, for whoever keeps the unread counts and the notifications (the home
// folder, which gives its handler at start-up through onAnswerArrived).

let arrived = () => {};

export function onAnswerArrived(fn) {
  arrived = fn;
}

// `m` is the stored bot message of chat `chatId`.
export function answerArrived(chatId, m) {
  arrived(chatId, m);
}
