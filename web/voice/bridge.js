/* nativeAction as the call and the phone commands reach it: whatever window holds under that name
   (the page's own desktop bridge, or a device build's that replaced it), its answer as a string.
   It answers synchronously and never throws. */

export function nativeAction(action) {
  try {
    const answer = window.nativeAction(String(action));
    return answer == null ? '' : String(answer);
  } catch (_) {
    return '';
  }
}
