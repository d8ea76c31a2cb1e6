/* Package builder, binary manifest: apkAxml writes AndroidManifest.xml in Android's compiled
   XML form (string pool, resource map, namespace and element chunks) for the one fixed manifest
   of every built package; only the package name and the label vary. */

import { apkCat } from './bytes.js';

// Attribute names with their framework resource ids; also the first nine pool entries and
// the resource map, in this order.
const APK_ATTR_IDS = [
  ['label', 0x01010001], ['name', 0x01010003], ['exported', 0x01010010],
  ['configChanges', 0x0101001f], ['minSdkVersion', 0x0101020c], ['versionCode', 0x0101021b],
  ['versionName', 0x0101021c], ['targetSdkVersion', 0x01010270],
  ['usesCleartextTraffic', 0x010104ec],
];
const APK_NS = 'http://schemas.android.com/apk/res/android';
const APK_NONE = 0xffffffff;
// Data types of typed values, by attribute kind.
const APK_TYPES = { s: 0x03, i: 0x10, x: 0x11, b: 0x12 };

// The manifest as a list of start ([name, attributes]) and end ([name]) events. An attribute is
// [name, kind, value, inNamespace]; inNamespace is true unless given as false.
function apkManifestTree(pkg, label) {
  return [
    ['manifest', [['versionCode', 'i', 1], ['versionName', 's', '1.0'], ['package', 's', pkg, false]]],
    ['uses-sdk', [['minSdkVersion', 'i', 21], ['targetSdkVersion', 'i', 28]]], ['uses-sdk'],
    ['uses-permission', [['name', 's', 'android.permission.INTERNET']]], ['uses-permission'],
    ['application', [['label', 's', label], ['usesCleartextTraffic', 'b', true]]],
    ['activity', [['name', 's', 'app.web.MainActivity'], ['exported', 'b', true],
      ['configChanges', 'x', 0x4a0]]],
    ['intent-filter', []],
    ['action', [['name', 's', 'android.intent.action.MAIN']]], ['action'],
    ['category', [['name', 's', 'android.intent.category.LAUNCHER']]], ['category'],
    ['intent-filter'], ['activity'], ['application'], ['manifest'],
  ];
}

// Little-endian bytes of [size, value] fields (size 1, 2 or 4).
function apkLe(fields) {
  const out = new Uint8Array(fields.reduce((n, [size]) => n + size, 0));
  const view = new DataView(out.buffer);
  let at = 0;
  for (const [size, value] of fields) {
    if (size === 1) view.setUint8(at, value);
    else if (size === 2) view.setUint16(at, value, true);
    else view.setUint32(at, value >>> 0, true);
    at += size;
  }
  return out;
}

// An ordered pool of distinct strings; intern gives a string's index, adding it when new.
function apkPool() {
  const list = [];
  const index = new Map();
  const intern = (s) => {
    if (!index.has(s)) {
      index.set(s, list.length);
      list.push(s);
    }
    return index.get(s);
  };
  return { list, intern };
}

// The string pool chunk: UTF-16 strings, each with a u16 length and a u16 zero terminator,
// padded with zeros to a multiple of 4.
function apkPoolChunk(list) {
  const offsets = [];
  let size = 0;
  for (const s of list) {
    offsets.push([4, size]);
    size += 4 + 2 * s.length;
  }
  const data = new Uint8Array((size + 3) & ~3);
  const view = new DataView(data.buffer);
  let at = 0;
  for (const s of list) {
    view.setUint16(at, s.length, true);
    for (let i = 0; i < s.length; i++) view.setUint16(at + 2 + 2 * i, s.charCodeAt(i), true);
    at += 4 + 2 * s.length;
  }
  const start = 28 + 4 * list.length;
  const header = apkLe([[2, 0x0001], [2, 28], [4, start + data.length],
    [4, list.length], [4, 0], [4, 0], [4, start], [4, 0]]);
  return apkCat(header, apkLe(offsets), data);
}

function apkResourceMap() {
  return apkLe([[2, 0x0180], [2, 8], [4, 8 + 4 * APK_ATTR_IDS.length],
    ...APK_ATTR_IDS.map(([, id]) => [4, id])]);
}

// Start and end namespace chunks share one layout.
function apkNamespaceChunk(type, prefix, uri) {
  return apkLe([[2, type], [2, 16], [4, 24], [4, 1], [4, APK_NONE], [4, prefix], [4, uri]]);
}

// Attributes sorted by resource id, id-less ones last in written order (the sort is stable).
function apkSortAttrs(attrs) {
  const ids = new Map(APK_ATTR_IDS);
  const key = ([name]) => (ids.has(name) ? ids.get(name) : 0x7fffffff);
  return attrs.slice().sort((a, b) => key(a) - key(b));
}

// The start element chunk; interns the element's name, then each string value before its name.
function apkStartChunk(name, attrs, pool, nsIndex) {
  const nameIndex = pool.intern(name);
  const records = apkSortAttrs(attrs).map(([attr, kind, value, inNs]) => {
    const raw = kind === 's' ? pool.intern(value) : APK_NONE;
    const data = kind === 's' ? raw : kind === 'b' ? (value ? APK_NONE : 0) : value;
    return [[4, inNs === false ? APK_NONE : nsIndex], [4, pool.intern(attr)], [4, raw],
      [2, 8], [1, 0], [1, APK_TYPES[kind]], [4, data]];
  });
  return apkLe([[2, 0x0102], [2, 16], [4, 36 + 20 * attrs.length], [4, 1], [4, APK_NONE],
    [4, APK_NONE], [4, nameIndex], [2, 20], [2, 20], [2, attrs.length], [2, 0], [2, 0], [2, 0],
    ...records.flat()]);
}

function apkEndChunk(name, pool) {
  return apkLe([[2, 0x0103], [2, 16], [4, 24], [4, 1], [4, APK_NONE], [4, APK_NONE],
    [4, pool.intern(name)]]);
}

// The compiled manifest for package name `pkg` and application label `label`.
export function apkAxml(pkg, label) {
  const pool = apkPool();
  for (const [name] of APK_ATTR_IDS) pool.intern(name);
  const nsIndex = pool.intern(APK_NS);
  const prefixIndex = pool.intern('android');
  const elements = apkManifestTree(pkg, label).map(([name, attrs]) =>
    (attrs ? apkStartChunk(name, attrs, pool, nsIndex) : apkEndChunk(name, pool)));
  const body = apkCat(
    apkPoolChunk(pool.list),
    apkResourceMap(),
    apkNamespaceChunk(0x0100, prefixIndex, nsIndex),
    ...elements,
    apkNamespaceChunk(0x0101, prefixIndex, nsIndex));
  return apkCat(apkLe([[2, 0x0003], [2, 8], [4, 8 + body.length]]), body);
}
