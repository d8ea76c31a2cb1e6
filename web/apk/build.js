/* Package builder, assembly: buildApk turns one HTML page into a signed Android package (v1 JAR
   signature with SHA-256 digests) as bytes. The same HTML and title always give the same bytes. */

import { apkAxml } from './axml.js';
import { APK_enc, apkB64e, apkHex } from './bytes.js';
import { apkPkcs7 } from './der.js';
import { apkCheckSignature, apkDex, apkIdentity } from './identity.js';
import { apkRsaSign } from './rsa.js';
import { apkSha256 } from './sha256.js';
import { apkZip } from './zip.js';

const APK_DEFAULT_TITLE = 'אפליקציה';
const APK_LABEL_UNITS = 30;
const APK_VIEWPORT = '<meta name="viewport" content="width=device-width,initial-scale=1">';

// The label: the title or the default, cut to 30 UTF-16 units. A cut through a surrogate pair
// drops its first half rather than leave a broken character at the end.
function apkLabel(title) {
  let label = (title || APK_DEFAULT_TITLE).slice(0, APK_LABEL_UNITS);
  const last = label.charCodeAt(label.length - 1);
  if (label.length === APK_LABEL_UNITS && last >= 0xd800 && last <= 0xdbff) label = label.slice(0, -1);
  return label;
}

// Whether the HTML matches /<meta[^>]+viewport/i. Scanned tag by tag so that text with many
// unclosed "<meta" takes linear time instead of backtracking from each of them.
function apkHasViewport(html) {
  const meta = /<meta/gi;
  for (let m = meta.exec(html); m; m = meta.exec(html)) {
    let close = html.indexOf('>', m.index + 5);
    if (close < 0) close = html.length;
    if (/viewport/i.test(html.slice(m.index + 6, close))) return true;
    // Every later "<meta" before `close` ends at the same ">" and sees less of the tag.
    meta.lastIndex = close;
  }
  return false;
}

// The HTML with the viewport element added right after the first /<head[^>]*>/i, or at the very
// beginning when there is none; unchanged when it already has one.
function apkAddViewport(html) {
  if (apkHasViewport(html)) return html;
  const head = /<head/i.exec(html);
  const close = head ? html.indexOf('>', head.index + 5) : -1;
  if (close < 0) return APK_VIEWPORT + html;
  return html.slice(0, close + 1) + APK_VIEWPORT + html.slice(close + 1);
}

// "ai.bot.app" and the first 4 bytes of the SHA-256 of the label in hexadecimal.
function apkPackageName(label) {
  return 'ai.bot.app' + apkHex(apkSha256(APK_enc.encode(label)).subarray(0, 4));
}

// One digest section of MANIFEST.MF, closing empty line included.
function apkSection(name, data) {
  return 'Name: ' + name + '\r\nSHA-256-Digest: ' + apkB64e(apkSha256(data)) + '\r\n\r\n';
}

function apkManifestMf(sections) {
  return APK_enc.encode('Manifest-Version: 1.0\r\nCreated-By: DO Ved\r\n\r\n' + sections.join(''));
}

// CERT.SF: the digest of the whole MANIFEST.MF, then per file the digest of its section.
function apkCertSf(mf, files, sections) {
  const entries = files.map((f, i) => apkSection(f.name, APK_enc.encode(sections[i])));
  return APK_enc.encode('Signature-Version: 1.0\r\nCreated-By: DO Ved\r\nSHA-256-Digest-Manifest: ' +
    apkB64e(apkSha256(mf)) + '\r\n\r\n' + entries.join(''));
}

// The signed package for `html`, labelled with `title` (the default title when empty), signed
// with the identity in use (APK_C). APK_DEX, the DEX stub in base64, is a constant the build
// defines from tools/dex/classes.dex.b64.
export function buildApk(html, title) {
  const id = apkIdentity();
  const label = apkLabel(title);
  const files = [
    { name: 'AndroidManifest.xml', data: apkAxml(apkPackageName(label), label) },
    { name: 'classes.dex', data: apkDex(APK_DEX) },
    { name: 'assets/index.html', data: APK_enc.encode(apkAddViewport(html)) },
  ];
  const sections = files.map((f) => apkSection(f.name, f.data));
  const mf = apkManifestMf(sections);
  const sf = apkCertSf(mf, files, sections);
  const digest = apkSha256(sf);
  const sig = apkRsaSign(digest);
  apkCheckSignature(sig, digest, id);
  return apkZip([
    { name: 'META-INF/MANIFEST.MF', data: mf },
    { name: 'META-INF/CERT.SF', data: sf },
    { name: 'META-INF/CERT.RSA', data: apkPkcs7(sig) },
    ...files,
  ]);
}
