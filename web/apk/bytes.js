/* Byte arrays for the package builder and the rest of the page: apkB64d and apkB64e (base64 in
   both directions), blobBase64 (a Blob's bytes as base64), apkHex, apkCat and the UTF-8 encoder
   APK_enc. Every byte array here is a Uint8Array. */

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

// A Blob's bytes as standard base64, read by the browser without copying them through a string.
export function blobBase64(blob) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = String(reader.result);
      resolve(url.slice(url.indexOf(',') + 1));
    };
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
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
