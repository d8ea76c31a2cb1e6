// A reader of Android's compiled XML for the tests: walks the chunks by their own size fields
// and decodes the string pool, the resource map and the element tree.
const NONE = 0xffffffff;

function readAxml(bytes) {
  const buf = Buffer.from(bytes);
  const out = {
    type: buf.readUInt16LE(0), headerSize: buf.readUInt16LE(2), size: buf.readUInt32LE(4),
    chunks: [], pool: [], poolChunk: null, resourceIds: [], namespaces: [], events: [],
  };
  for (let at = 8; at < buf.length;) {
    const chunk = { at, type: buf.readUInt16LE(at), headerSize: buf.readUInt16LE(at + 2), size: buf.readUInt32LE(at + 4) };
    if (chunk.size < 8 || at + chunk.size > buf.length) throw new Error(`bad chunk size at ${at}`);
    out.chunks.push(chunk);
    if (chunk.type === 0x0001) readPool(buf, chunk, out);
    else if (chunk.type === 0x0180) {
      for (let i = at + 8; i < at + chunk.size; i += 4) out.resourceIds.push(buf.readUInt32LE(i));
    } else if (chunk.type === 0x0100 || chunk.type === 0x0101) {
      out.namespaces.push({ type: chunk.type, line: buf.readUInt32LE(at + 8), comment: buf.readUInt32LE(at + 12),
        prefix: buf.readUInt32LE(at + 16), uri: buf.readUInt32LE(at + 20) });
    } else if (chunk.type === 0x0102) out.events.push(readStart(buf, chunk, out.pool));
    else if (chunk.type === 0x0103) {
      out.events.push({ end: out.pool[buf.readUInt32LE(at + 20)], ns: buf.readUInt32LE(at + 16) });
    }
    at += chunk.size;
  }
  return out;
}

function readPool(buf, chunk, out) {
  const at = chunk.at;
  const count = buf.readUInt32LE(at + 8);
  const pool = {
    count, styles: buf.readUInt32LE(at + 12), flags: buf.readUInt32LE(at + 16),
    stringsStart: buf.readUInt32LE(at + 20), stylesStart: buf.readUInt32LE(at + 24), offsets: [],
    // The raw UTF-16 code units of each string, so lone surrogates survive the reading.
    units: [],
  };
  for (let i = 0; i < count; i++) {
    const offset = buf.readUInt32LE(at + 28 + 4 * i);
    pool.offsets.push(offset);
    const s = at + pool.stringsStart + offset;
    const len = buf.readUInt16LE(s);
    const units = [];
    for (let j = 0; j < len; j++) units.push(buf.readUInt16LE(s + 2 + 2 * j));
    if (buf.readUInt16LE(s + 2 + 2 * len) !== 0) throw new Error(`string ${i} is not terminated`);
    pool.units.push(units);
    out.pool.push(String.fromCharCode(...units));
  }
  out.poolChunk = pool;
}

function readStart(buf, chunk, pool) {
  const at = chunk.at;
  const count = buf.readUInt16LE(at + 28);
  const el = {
    start: pool[buf.readUInt32LE(at + 20)], ns: buf.readUInt32LE(at + 16), line: buf.readUInt32LE(at + 8),
    attrStart: buf.readUInt16LE(at + 24), attrSize: buf.readUInt16LE(at + 26), attrs: [],
  };
  for (let i = 0; i < count; i++) {
    const a = at + 16 + el.attrStart + i * el.attrSize;
    el.attrs.push({
      ns: buf.readUInt32LE(a), name: pool[buf.readUInt32LE(a + 4)], nameIndex: buf.readUInt32LE(a + 4),
      raw: buf.readUInt32LE(a + 8), valueSize: buf.readUInt16LE(a + 12), dataType: buf.readUInt8(a + 15),
      data: buf.readUInt32LE(a + 16),
    });
  }
  return el;
}

module.exports = { readAxml, NONE };
