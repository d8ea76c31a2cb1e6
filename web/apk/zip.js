/* Package builder, archive: apkCrc (CRC-32 with its table APK_CRC) and apkZip, a ZIP of stored
   entries with fixed dates, so the same entries always give the same bytes. */

import { APK_enc } from './bytes.js';

// Reflected CRC-32 table of polynomial 0xEDB88320 (ZIP, IEEE 802.3).
function apkCrcTable() {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  return table;
}

export const APK_CRC = apkCrcTable();

// The table is read through a signed view: entries above 2^31 stay small integers in the loop.
export function apkCrc(bytes) {
  const table = new Int32Array(APK_CRC.buffer);
  let c = -1;
  for (let i = 0; i < bytes.length; i++) c = table[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

// MS-DOS date of every entry: 2026-01-01 (time 00:00:00).
const APK_ZIP_DATE = 0x5c21;
// Flag 0x0800: names are UTF-8.
const APK_ZIP_UTF8 = 0x0800;

// The archive of entries { name, data }, in list order: each local header with its data, then
// the central directory, then the end record. No compression, extra fields or comments.
export function apkZip(entries) {
  const items = entries.map((e) => ({ name: APK_enc.encode(e.name), data: e.data, crc: apkCrc(e.data) }));
  const localSize = items.reduce((n, it) => n + 30 + it.name.length + it.data.length, 0);
  const centralSize = items.reduce((n, it) => n + 46 + it.name.length, 0);
  const out = new Uint8Array(localSize + centralSize + 22);
  const view = new DataView(out.buffer);
  let at = 0;
  const put = (fields) => {
    for (const [size, value] of fields) {
      if (size === 2) view.setUint16(at, value, true);
      else view.setUint32(at, value, true);
      at += size;
    }
  };
  const putBytes = (bytes) => {
    out.set(bytes, at);
    at += bytes.length;
  };
  for (const it of items) {
    it.offset = at;
    put([[4, 0x04034b50], [2, 20], [2, APK_ZIP_UTF8], [2, 0], [2, 0], [2, APK_ZIP_DATE],
      [4, it.crc], [4, it.data.length], [4, it.data.length], [2, it.name.length], [2, 0]]);
    putBytes(it.name);
    putBytes(it.data);
  }
  for (const it of items) {
    put([[4, 0x02014b50], [2, 20], [2, 20], [2, APK_ZIP_UTF8], [2, 0], [2, 0], [2, APK_ZIP_DATE],
      [4, it.crc], [4, it.data.length], [4, it.data.length], [2, it.name.length], [2, 0], [2, 0],
      [2, 0], [2, 0], [4, 0], [4, it.offset]]);
    putBytes(it.name);
  }
  put([[4, 0x06054b50], [2, 0], [2, 0], [2, items.length], [2, items.length], [4, centralSize],
    [4, localSize], [2, 0]]);
  return out;
}
