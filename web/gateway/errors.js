/* Gateway errors: a failed service call rejects with an Error whose message is the service's
   own error.message (or the HTTP status in digits) and whose `status` is the HTTP status; a
   service's wait before trying again (retry-after, or the delay its body names) is `retryAfter`
   in seconds. An answer the service refused to give (a refusal, a safety block) has `refused`
   set and its reason as message. Failures before any answer (network, refused request, a stop)
   keep the browser's error, no status. */

export function gatewayError(message, status) {
  const e = new Error(message);
  if (status !== undefined) e.status = status;
  return e;
}

// The wait in whole seconds a 429 names: the retry-after header (seconds or a date), else a
// delay in the body (Gemini's RetryInfo "12s", or "try again in 3.5s" in the message); or null.
function retryWait(data, header) {
  if (header) {
    const s = Number(header);
    if (Number.isFinite(s) && s >= 0) return Math.ceil(s);
    const at = Date.parse(header);
    if (!isNaN(at)) return Math.max(0, Math.ceil((at - Date.now()) / 1000));
  }
  const details = data && data.error && Array.isArray(data.error.details) ? data.error.details : [];
  for (const d of details) {
    const m = d && typeof d.retryDelay === 'string' ? /^(\d+(?:\.\d+)?)s$/.exec(d.retryDelay) : null;
    if (m) return Math.ceil(parseFloat(m[1]));
  }
  const text = data && data.error && typeof data.error.message === 'string' ? data.error.message : '';
  const m = /try again in (\d+(?:\.\d+)?)\s*s/i.exec(text);
  return m ? Math.ceil(parseFloat(m[1])) : null;
}

// The error for a non-2xx answer whose decoded body is `data` (any JSON value, or {}).
export function answerError(data, status, retryAfterHeader) {
  const m = data && data.error && data.error.message;
  const e = gatewayError(typeof m === 'string' && m ? m : String(status), status);
  if (status === 429) {
    const wait = retryWait(data, retryAfterHeader);
    if (wait !== null) e.retryAfter = wait;
  }
  return e;
}

// An answer the service would not give: `reason` is its own word for why (or '').
export function refusalError(reason) {
  const e = new Error(reason || '');
  e.refused = true;
  return e;
}

// The placeholder text of an answer that carries no text.
export const NO_ANSWER = '(אין תשובה)';
