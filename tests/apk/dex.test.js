// The committed DEX stub: a valid format-035 file that holds exactly the activity written in
// tools/dex/MainActivity.smali, and the same bytes that assembling that source gives today.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { ROOT, tempDir, run } = require('./tools');

const DEX_DIR = path.join(ROOT, 'tools', 'dex');
const committed = Buffer.from(fs.readFileSync(path.join(DEX_DIR, 'classes.dex.b64'), 'utf8'), 'base64');
const dir = tempDir();
const dexFile = path.join(dir, 'classes.dex');
fs.writeFileSync(dexFile, committed);
const dump = run('dexdump', ['-d', '-f', dexFile]).stdout;

test('the stub is DEX 035 with a valid checksum and signature', () => {
  assert.equal(committed.subarray(0, 8).toString('latin1'), 'dex\n035\0');
  assert.equal(committed.readUInt32LE(32), committed.length);
  assert.match(run('dexdump', ['-c', dexFile]).stdout, /Checksum verified/);
  const sha1 = require('crypto').createHash('sha1').update(committed.subarray(32)).digest();
  assert.deepEqual(committed.subarray(12, 32), sha1);
});

test('one public class app.web.MainActivity extending android.app.Activity, no debug data', () => {
  assert.match(dump, /class_defs_size +: 1\n/);
  assert.match(dump, /Class descriptor +: 'Lapp\/web\/MainActivity;'\n +Access flags +: 0x0001 \(PUBLIC\)\n +Superclass +: 'Landroid\/app\/Activity;'\n +Interfaces +-\n +Static fields +-\n +Instance fields +-/);
  assert.match(dump, /source_file_idx +: -1 \(unknown\)/);
  assert.doesNotMatch(dump, /0x[0-9a-f]+ line=/);
  assert.doesNotMatch(dump, /Annotations/);
});

// The instructions of each method as dexdump prints them, without addresses and indices.
function body(method) {
  const start = dump.indexOf(`app.web.MainActivity.${method}`);
  const end = dump.indexOf('catches', start);
  return dump.slice(start, end).split('\n').slice(1)
    .map((l) => l.replace(/^.*\|[0-9a-f]{4}: /, '').replace(/ \/\/ .*$/, '').trim())
    .filter(Boolean);
}

test('the constructor calls Activity\'s and returns', () => {
  assert.match(dump, /name +: '<init>'\n +type +: '\(\)V'\n +access +: 0x10001 \(PUBLIC CONSTRUCTOR\)/);
  assert.deepEqual(body('<init>'), [
    'invoke-direct {v0}, Landroid/app/Activity;.<init>:()V',
    'return-void',
  ]);
});

test('onCreate shows assets/index.html in a web view with scripts and storage on', () => {
  assert.match(dump, /name +: 'onCreate'\n +type +: '\(Landroid\/os\/Bundle;\)V'\n +access +: 0x0004 \(PROTECTED\)/);
  assert.deepEqual(body('onCreate'), [
    'invoke-super {v3, v4}, Landroid/app/Activity;.onCreate:(Landroid/os/Bundle;)V',
    'new-instance v0, Landroid/webkit/WebView;',
    'invoke-direct {v0, v3}, Landroid/webkit/WebView;.<init>:(Landroid/content/Context;)V',
    'invoke-virtual {v0}, Landroid/webkit/WebView;.getSettings:()Landroid/webkit/WebSettings;',
    'move-result-object v1',
    'const/4 v2, #int 1',
    'invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;.setJavaScriptEnabled:(Z)V',
    'invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;.setDomStorageEnabled:(Z)V',
    'const-string v2, "file:///android_asset/index.html"',
    'invoke-virtual {v0, v2}, Landroid/webkit/WebView;.loadUrl:(Ljava/lang/String;)V',
    'invoke-virtual {v3, v0}, Lapp/web/MainActivity;.setContentView:(Landroid/view/View;)V',
    'return-void',
  ]);
  assert.equal((dump.match(/name +: '/g) || []).length, 2, 'no other method');
});

test('assembling the smali source again gives the committed bytes', () => {
  const out = path.join(dir, 'again.b64');
  const r = run('bash', [path.join(DEX_DIR, 'assemble.sh'), out]);
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(Buffer.from(fs.readFileSync(out, 'utf8'), 'base64'), committed);
});
