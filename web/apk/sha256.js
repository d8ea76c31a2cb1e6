/* Package builder, SHA-256 (FIPS 180-4): apkSha256 with its constant tables APK_K and APK_H0,
   derived from the first 64 primes when the script loads. */

// The first `count` primes, by trial division of 2, 3, 4, ... by every prime found so far.
function apkPrimes(count) {
  const primes = [];
  for (let n = 2; primes.length < count; n++) {
    if (primes.every((p) => n % p !== 0)) primes.push(n);
  }
  return primes;
}

// The first 32 bits of the fractional part of x, as an unsigned 32-bit value.
function apkFrac32(x) {
  return Math.floor((x - Math.floor(x)) * 4294967296) >>> 0;
}

export const APK_K = Uint32Array.from(apkPrimes(64), (p) => apkFrac32(Math.cbrt(p)));
export const APK_H0 = Uint32Array.from(apkPrimes(8), (p) => apkFrac32(Math.sqrt(p)));

// The message padded into one zeroed buffer: the bytes, 0x80, zeros, and the length in bits as
// a 64-bit big-endian number in the last 8 bytes.
function apkShaPad(data) {
  const l = data.length;
  const n = Math.floor((l + 9 + 63) / 64) * 64;
  const buf = new Uint8Array(n);
  buf.set(data);
  buf[l] = 0x80;
  const bits = l * 8;
  const tail = new DataView(buf.buffer, n - 8, 8);
  tail.setUint32(0, Math.floor(bits / 4294967296));
  tail.setUint32(4, bits % 4294967296);
  return buf;
}

// The 32-byte digest of the bytes. The words are kept as signed 32-bit integers (| 0), which
// the engine handles without boxing; the bits are those of the unsigned arithmetic mod 2^32.
// Ch and Maj use their equivalent forms g ^ (e & (f ^ g)) and (a & b) | (c & (a | b)).
export function apkSha256(data) {
  const buf = apkShaPad(data);
  const words = new DataView(buf.buffer);
  const k = new Int32Array(APK_K);
  const w = new Int32Array(64);
  let h0 = APK_H0[0] | 0, h1 = APK_H0[1] | 0, h2 = APK_H0[2] | 0, h3 = APK_H0[3] | 0;
  let h4 = APK_H0[4] | 0, h5 = APK_H0[5] | 0, h6 = APK_H0[6] | 0, h7 = APK_H0[7] | 0;
  for (let off = 0; off < buf.length; off += 64) {
    for (let i = 0; i < 16; i++) w[i] = words.getInt32(off + 4 * i);
    for (let i = 16; i < 64; i++) {
      const x = w[i - 15], y = w[i - 2];
      const s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
      const s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
      w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
    }
    let a = h0, b = h1, c = h2, d = h3, e = h4, f = h5, g = h6, h = h7;
    for (let i = 0; i < 64; i++) {
      const s1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
      const t1 = (h + s1 + (g ^ (e & (f ^ g))) + k[i] + w[i]) | 0;
      const s0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
      const t2 = (s0 + ((a & b) | (c & (a | b)))) | 0;
      h = g; g = f; f = e; e = (d + t1) | 0;
      d = c; c = b; b = a; a = (t1 + t2) | 0;
    }
    h0 = (h0 + a) | 0; h1 = (h1 + b) | 0; h2 = (h2 + c) | 0; h3 = (h3 + d) | 0;
    h4 = (h4 + e) | 0; h5 = (h5 + f) | 0; h6 = (h6 + g) | 0; h7 = (h7 + h) | 0;
  }
  const out = new Uint8Array(32);
  const view = new DataView(out.buffer);
  [h0, h1, h2, h3, h4, h5, h6, h7].forEach((v, i) => view.setInt32(4 * i, v));
  return out;
}
