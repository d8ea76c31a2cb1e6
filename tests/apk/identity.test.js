// The signing identity script: the certificate's fields, the key in CRT form, the elements cut
// from the certificate, the DEX stub, and that an existing identity is never replaced.
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { ROOT, tempDir, run, makeIdentity, big, modPow } = require('./tools');

const SCRIPT = path.join(ROOT, 'tools', 'identity', 'make_identity.sh');
const { file, json: id } = makeIdentity();
const certDer = Buffer.from(id.cert, 'base64');
const cert = new crypto.X509Certificate(certDer);

// Every element of the certificate as openssl's asn1parse lists it.
function asn1(der) {
  const dir = tempDir();
  fs.writeFileSync(path.join(dir, 'x.der'), der);
  return run('openssl', ['asn1parse', '-inform', 'DER', '-in', path.join(dir, 'x.der')]).stdout;
}

test('the record holds exactly the nine fields in their forms', () => {
  assert.deepEqual(Object.keys(id), ['cert', 'issuer', 'serial', 'p', 'q', 'dp', 'dq', 'qinv', 'dex']);
  for (const f of ['p', 'q', 'dp', 'dq', 'qinv']) assert.match(id[f], /^[0-9a-f]{256}$/, f);
  for (const f of ['cert', 'issuer', 'serial', 'dex']) {
    assert.equal(Buffer.from(id[f], 'base64').toString('base64'), id[f], f);
  }
  assert.equal(certDer.length, 689);
  assert.equal(id.issuer.length, 28);
  assert.equal(id.serial.length, 28);
});

test('the certificate is v3, self-signed, CN "DO Ved" in UTF8String, fixed validity, no extensions', () => {
  const text = run('openssl', ['x509', '-inform', 'DER', '-noout', '-text'], { input: certDer }).stdout;
  assert.match(text, /Version: 3 \(0x2\)/);
  assert.match(text, /Signature Algorithm: sha256WithRSAEncryption/);
  assert.match(text, /Public-Key: \(2048 bit\)/);
  assert.match(text, /Exponent: 65537 /);
  assert.doesNotMatch(text, /X509v3/);
  assert.equal(cert.subject, 'CN=DO Ved');
  assert.equal(cert.issuer, 'CN=DO Ved');
  assert.equal(cert.validFrom, 'Jan  1 00:00:00 2026 GMT');
  assert.equal(cert.validTo, 'Dec 31 23:59:59 2049 GMT');
  assert.ok(cert.verify(cert.publicKey), 'self-signature verifies');
  const listing = asn1(certDer);
  assert.match(listing, /UTF8STRING +:DO Ved/);
  assert.match(listing, /UTCTIME +:260101000000Z/);
  assert.match(listing, /UTCTIME +:491231235959Z/);
  assert.match(listing, /d=2 +hl=2 l= +19 prim: INTEGER/);
});

test('issuer and serial are the certificate\'s own elements, byte for byte', () => {
  const issuer = Buffer.from(id.issuer, 'base64');
  const serial = Buffer.from(id.serial, 'base64');
  assert.equal(issuer.toString('hex'), '3011310f300d06035504030c06444f20566564');
  assert.equal(serial[0], 0x02);
  assert.equal(serial[1], 19);
  assert.ok(serial[2] > 0 && serial[2] < 0x80, 'positive without a leading zero');
  assert.equal(serial.subarray(2).toString('hex').toUpperCase(), cert.serialNumber.padStart(38, '0'));
  // Both sit in the certificate where the TBSCertificate puts them: after the version.
  assert.equal(certDer.indexOf(serial), 13);
  assert.equal(certDer.indexOf(issuer), 13 + 21 + 15);
});

test('the CRT parts belong to the certificate\'s key', () => {
  const [p, q, dp, dq, qinv] = ['p', 'q', 'dp', 'dq', 'qinv'].map((f) => big(id[f]));
  const jwk = cert.publicKey.export({ format: 'jwk' });
  const n = BigInt('0x' + Buffer.from(jwk.n, 'base64url').toString('hex'));
  assert.equal(p * q, n);
  assert.equal(p.toString(2).length, 1024);
  assert.equal(q.toString(2).length, 1024);
  assert.equal((qinv * q) % p, 1n);
  const m = 0x1234567890abcdefn;
  assert.equal(modPow(modPow(m, dp, p), 65537n, p), m % p);
  assert.equal(modPow(modPow(m, dq, q), 65537n, q), m % q);
});

test('the dex field is the committed stub', () => {
  const committed = fs.readFileSync(path.join(ROOT, 'tools', 'dex', 'classes.dex.b64'), 'utf8').trim();
  assert.equal(id.dex, committed);
});

test('the file is private to its owner and two runs make two different keys', () => {
  assert.equal(fs.statSync(file).mode & 0o777, 0o600);
  const other = makeIdentity().json;
  assert.notEqual(other.p, id.p);
  assert.notEqual(other.serial, id.serial);
});

test('an existing file is kept as it is, and a missing folder is created', () => {
  const dir = tempDir();
  const existing = path.join(dir, 'identity.json');
  fs.writeFileSync(existing, 'not mine to replace');
  const again = run('bash', [SCRIPT, existing]);
  assert.equal(again.status, 0);
  assert.match(again.stderr, /keeping the existing signing identity/);
  assert.equal(fs.readFileSync(existing, 'utf8'), 'not mine to replace');
  assert.deepEqual(fs.readdirSync(dir), ['identity.json']);

  const nested = path.join(dir, 'a', 'b', 'identity.json');
  assert.equal(run('bash', [SCRIPT, nested]).status, 0);
  const first = fs.readFileSync(nested, 'utf8');
  assert.equal(run('bash', [SCRIPT, nested]).status, 0);
  assert.equal(fs.readFileSync(nested, 'utf8'), first);
});

test('the default place is the user\'s configuration folder', () => {
  const home = tempDir();
  assert.equal(run('bash', [SCRIPT], { env: { ...process.env, HOME: home } }).status, 0);
  const made = JSON.parse(fs.readFileSync(path.join(home, '.config', 'vezizov-ai', 'apk-identity.json'), 'utf8'));
  assert.match(made.p, /^[0-9a-f]{256}$/);
});
