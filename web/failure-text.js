// failureText: what a failure says, for the lines that quote it after their own Hebrew words.
// It imports nothing, so every folder can use it. A failure is usually an Error whose message is
// the service's words (or its status number); a thrown value without a message, or with an
// empty one, is shown as it converts to text, so the line never ends with nothing after its
// colon.

export function failureText(e) {
  const message = e && e.message != null ? String(e.message) : '';
  return message !== '' ? message : String(e);
}
