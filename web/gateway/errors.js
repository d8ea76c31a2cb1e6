/* Gateway errors: a failed service call rejects with an Error whose message is the service's
   own error.message (or the HTTP status in digits) and whose `status` is the HTTP status.
   Failures before any answer (network, refused request) keep the browser's error, no status. */

export function gatewayError(message, status) {
  const e = new Error(message);
  if (status !== undefined) e.status = status;
  return e;
}

// The error for a non-2xx answer whose decoded body is `data` (any JSON value, or {}).
export function answerError(data, status) {
  const m = data && data.error && data.error.message;
  return gatewayError(typeof m === 'string' && m ? m : String(status), status);
}

// The placeholder text of an answer that carries no text.
export const NO_ANSWER = '(אין תשובה)';
