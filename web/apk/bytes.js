/* Package builder, byte arrays: apkB64d and apkB64e (base64 in both directions), apkHex,
   apkCat and the UTF-8 encoder APK_enc. Every byte array of the builder is a Uint8Array. */

export const APK_enc = new TextEncoder();

// Decodes standard base64 (padding accepted); text that is not base64 makes atob throw.
export function apkB64d(text) {
  const bin = atob(text);
  const out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
  return out;
}

// Lower-case hexadecimal, two digits a byte.
export function apkHex(bytes) {
  return Array.from(bytes, (v) => v.toString(16).padStart(2, '0')).join('');
}

// Encodes standard base64 with padding. The bytes become character codes in slices of 32,768,
// so no single fromCharCode call gets an argument list large enough to overflow the stack.
export function apkB64e(bytes) {
  const parts = [];
  for (let i = 0; i < bytes.length; i += 0x8000) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
  }
  return btoa(parts.join(''));
}

// One new array holding the arguments in order.
export function apkCat(...arrays) {
  let size = 0;
  for (const a of arrays) size += a.length;
  const out = new Uint8Array(size);
  let at = 0;
  for (const a of arrays) {
    out.set(a, at);
    at += a.length;
  }
  return out;
}
