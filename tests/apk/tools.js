// Helpers shared by the package tests: throwaway signing identities made with openssl
// (make-identity.sh), and the real Android and OpenSSL tools run over package bytes saved to a
// temp folder.
const { execFileSync, spawnSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');

const ROOT = path.join(__dirname, '..', '..');
const IDENTITY_SCRIPT = path.join(__dirname, 'make-identity.sh');

// Temp folders hold throwaway private keys and packages; all go when the process ends.
const made = [];
process.on('exit', () => made.forEach((dir) => fs.rmSync(dir, { recursive: true, force: true })));

function tempDir(prefix = 'vz-apk-') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  made.push(dir);
  return dir;
}

// Runs a tool; returns { status, stdout, stderr } without throwing on a failing status.
function run(cmd, args, options = {}) {
  const r = spawnSync(cmd, args, { encoding: 'utf8', maxBuffer: 64 << 20, ...options });
  if (r.error) throw r.error;
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

// A fresh identity file from the script: { file, json }.
function makeIdentity(dir = tempDir()) {
  const file = path.join(dir, 'identity.json');
  execFileSync('bash', [IDENTITY_SCRIPT, file], { stdio: 'pipe' });
  return { file, json: JSON.parse(fs.readFileSync(file, 'utf8')) };
}

// One identity for every builder test of this process, made on first use.
let shared = null;
function testIdentity() {
  if (!shared) shared = makeIdentity().json;
  return shared;
}

const big = (hex) => BigInt('0x' + hex);

function modPow(b, e, m) {
  let r = 1n;
  for (b %= m; e > 0n; e >>= 1n, b = (b * b) % m) if (e & 1n) r = (r * b) % m;
  return r;
}

function modInverse(a, m) {
  let [r0, r1, s0, s1] = [a % m, m, 1n, 0n];
  while (r1 !== 0n) {
    const q = r0 / r1;
    [r0, r1, s0, s1] = [r1, r0 - q * r1, s1, s0 - q * s1];
  }
  return ((s0 % m) + m) % m;
}

function b64url(n) {
  let hex = n.toString(16);
  if (hex.length % 2) hex = '0' + hex;
  return Buffer.from(hex, 'hex').toString('base64url');
}

// The identity's private key as a JWK (n = p·q, e = 65537, d from p and q).
function identityJwk(id) {
  const [p, q] = [big(id.p), big(id.q)];
  const e = 65537n;
  const d = modInverse(e, (p - 1n) * (q - 1n));
  return {
    kty: 'RSA', alg: 'RS256', ext: true, key_ops: ['sign'],
    n: b64url(p * q), e: b64url(e), d: b64url(d), p: b64url(p), q: b64url(q),
    dp: b64url(big(id.dp)), dq: b64url(big(id.dq)), qi: b64url(big(id.qinv)),
  };
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest();

// The entries of a ZIP archive read from its central directory, with their local headers.
function readZip(buf) {
  const end = buf.length - 22;
  if (buf.readUInt32LE(end) !== 0x06054b50) throw new Error('no end of central directory record');
  const count = buf.readUInt16LE(end + 10);
  let at = buf.readUInt32LE(end + 16);
  const entries = [];
  for (let i = 0; i < count; i++) {
    const nameLen = buf.readUInt16LE(at + 28);
    const central = {
      signature: buf.readUInt32LE(at), madeBy: buf.readUInt16LE(at + 4), needed: buf.readUInt16LE(at + 6),
      flags: buf.readUInt16LE(at + 8), method: buf.readUInt16LE(at + 10), time: buf.readUInt16LE(at + 12),
      date: buf.readUInt16LE(at + 14), crc: buf.readUInt32LE(at + 16), size: buf.readUInt32LE(at + 20),
      extra: buf.readUInt16LE(at + 30), comment: buf.readUInt16LE(at + 32),
      offset: buf.readUInt32LE(at + 42), name: buf.subarray(at + 46, at + 46 + nameLen).toString('utf8'),
    };
    const lo = central.offset;
    const localNameLen = buf.readUInt16LE(lo + 26);
    const dataAt = lo + 30 + localNameLen + buf.readUInt16LE(lo + 28);
    central.local = {
      signature: buf.readUInt32LE(lo), needed: buf.readUInt16LE(lo + 4), flags: buf.readUInt16LE(lo + 6),
      method: buf.readUInt16LE(lo + 8), time: buf.readUInt16LE(lo + 10), date: buf.readUInt16LE(lo + 12),
      crc: buf.readUInt32LE(lo + 14), size: buf.readUInt32LE(lo + 18),
      name: buf.subarray(lo + 30, lo + 30 + localNameLen).toString('utf8'),
    };
    central.data = buf.subarray(dataAt, dataAt + central.size);
    entries.push(central);
    at += 46 + nameLen + central.extra + central.comment;
  }
  return entries;
}

// Saves package bytes and runs every tool over them. Returns the tools' answers and the files.
function inspectPackage(bytes, dir = tempDir()) {
  const apk = path.join(dir, 'app.apk');
  fs.writeFileSync(apk, bytes);
  const files = Object.fromEntries(readZip(Buffer.from(bytes)).map((e) => [e.name, e.data]));
  const sf = path.join(dir, 'CERT.SF');
  const rsa = path.join(dir, 'CERT.RSA');
  fs.writeFileSync(sf, files['META-INF/CERT.SF']);
  fs.writeFileSync(rsa, files['META-INF/CERT.RSA']);
  return {
    file: apk,
    files,
    apksigner: run('apksigner', ['verify', '--verbose', '--print-certs', apk]),
    badging: run('aapt', ['dump', 'badging', apk]),
    xmltree: run('aapt', ['dump', 'xmltree', apk, 'AndroidManifest.xml']),
    unzip: run('unzip', ['-t', apk]),
    // -noverify: the certificate is self-signed and trusted by nobody; the signature is checked.
    cms: run('openssl', ['cms', '-verify', '-binary', '-inform', 'DER', '-in', rsa, '-content', sf,
      '-noverify', '-out', '/dev/null']),
  };
}

// The "Name:"/"SHA-256-Digest:" pairs of a manifest or signature file, plus its main section.
function parseManifest(text) {
  const [main, ...sections] = text.split('\r\n\r\n').filter((s) => s !== '');
  const attrs = (block) => Object.fromEntries(block.split('\r\n').map((l) => l.split(/: (.*)/s).slice(0, 2)));
  return { main: attrs(main), sections: sections.map(attrs) };
}

module.exports = {
  ROOT, tempDir, run, makeIdentity, testIdentity, identityJwk, sha256, readZip, inspectPackage, parseManifest,
  modPow, big,
};
