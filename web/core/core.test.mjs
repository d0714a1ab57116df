// The core in node against the native programs: the same inputs give the
// same bytes. Needs ZENK_CORE_JS (the built zenk-core.js, mapped to
// 'zenk-core' by node-resolve.mjs), ZENK_NATIVE_DIR (a native build with
// zenk and zenk-par), ZENK_FIXTURE_TOOL (write-fixtures) and ZENK_SOURCE_DIR.
//   node --import ./node-resolve.mjs --test core.test.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { loadCore } from './core.js';

const need = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};
const nativeDir = need('ZENK_NATIVE_DIR');
const sourceDir = need('ZENK_SOURCE_DIR');
const fixtureTool = need('ZENK_FIXTURE_TOOL');

const core = await loadCore();

const example = (name) => new Uint8Array(fs.readFileSync(path.join(sourceDir, 'examples', name)));
const text = (bytes) => Buffer.from(bytes).toString('latin1');
const STAMP = { year: 2026, month: 3, day: 14, hour: 15, minute: 9, second: 26 };
const OTHER_STAMP = { year: 2025, month: 11, day: 2, hour: 8, minute: 0, second: 58 };
const PWD = new TextEncoder().encode('geheim 1. Zeile\r\nzweite\r\n');

// Runs a native program in a fresh folder holding files, with only the
// environment given; gives what core.run gives. zenk is started through a
// link in the folder, which makes the folder its home.
function runNative(tool, args, files, { ports = 'none', locale = 'C' } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zenk-web-core-'));
  try {
    for (const [name, file] of Object.entries(files)) {
      const file_path = path.join(dir, name);
      fs.writeFileSync(file_path, file.bytes);
      if (file.stamp) {
        const s = file.stamp;
        const when = new Date(s.year, s.month - 1, s.day, s.hour, s.minute, s.second);
        fs.utimesSync(file_path, when, when);
      }
    }
    const program = path.join(dir, tool);
    fs.symlinkSync(path.join(nativeDir, tool), program);
    const env = { PATH: process.env.PATH, ZENK_PORTS: ports, LANG: locale };
    if (process.env.TZ) env.TZ = process.env.TZ;
    const run = spawnSync(program, args, { cwd: dir, env, maxBuffer: 1 << 28 });
    if (run.error) throw run.error;
    const after = {};
    for (const name of fs.readdirSync(dir)) {
      if (name !== tool) after[name] = new Uint8Array(fs.readFileSync(path.join(dir, name)));
    }
    return {
      status: run.status,
      stdout: new Uint8Array(run.stdout),
      stderr: new Uint8Array(run.stderr),
      files: after,
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Both ways on the same inputs; the status, both outputs and every file
// left in the folder must be the same bytes.
function both(tool, args, files, options = {}) {
  const web = core.run(tool, args, { files, ...options });
  const native = runNative(tool, args, files, options);
  const what = `${tool} ${args.join(' ')}`;
  assert.equal(web.status, native.status, `${what}: status`);
  assert.equal(text(web.stdout), text(native.stdout), `${what}: standard output`);
  assert.equal(text(web.stderr), text(native.stderr), `${what}: standard error`);
  assert.deepEqual(Object.keys(web.files).sort(), Object.keys(native.files).sort(), `${what}: files`);
  for (const name of Object.keys(native.files)) {
    assert.ok(Buffer.from(web.files[name]).equals(Buffer.from(native.files[name])),
      `${what}: ${name} differs from the native one`);
  }
  return web;
}

// The generated configurations, from the native helper.
function generatedInis(count) {
  const run = spawnSync(fixtureTool, [String(count)]);
  assert.equal(run.status, 0, 'write-fixtures failed');
  const inis = [];
  let at = 0;
  while (at < run.stdout.length) {
    const end = run.stdout.indexOf(10, at);
    const size = Number(run.stdout.subarray(at, end).toString().replace('INI ', ''));
    inis.push(new Uint8Array(run.stdout.subarray(end + 1, end + 1 + size)));
    at = end + 1 + size;
  }
  assert.equal(inis.length, count);
  return inis;
}

test('the example compiles to the native SCC.PAR, with and without SCC.PWD', () => {
  const ini = { bytes: example('SCC.INI'), stamp: STAMP };
  const plain = both('zenk', [], { 'SCC.INI': ini });
  const withPwd = both('zenk', [], { 'SCC.INI': ini, 'SCC.PWD': { bytes: PWD } });
  assert.equal(plain.files['SCC.PAR'].length, 5688);
  assert.ok(text(plain.stdout).length > 0);
  // The password lines and the date land in the block: a comparison that
  // ignored them would not see these differ.
  assert.notDeepEqual(withPwd.files['SCC.PAR'], plain.files['SCC.PAR']);
  const later = core.run('zenk', [], { files: { 'SCC.INI': { ...ini, stamp: OTHER_STAMP } } });
  assert.notDeepEqual(later.files['SCC.PAR'], plain.files['SCC.PAR']);
});

test('generated configurations compile to the native SCC.PAR', () => {
  const pars = new Set();
  generatedInis(36).forEach((bytes, i) => {
    const files = { 'SCC.INI': { bytes, stamp: i % 2 ? STAMP : OTHER_STAMP } };
    if (i % 3 === 1) files['SCC.PWD'] = { bytes: PWD };
    const web = both('zenk', [], files);
    assert.equal(web.files['SCC.PAR']?.length, 5688, `INI ${i}`);
    pars.add(Buffer.from(web.files['SCC.PAR']).toString('hex'));
  });
  assert.ok(pars.size > 30, 'the generated configurations should give different blocks');
});

test('a large configuration: the module grows its memory and gives the same bytes', () => {
  const inis = generatedInis(36);
  const big = new Uint8Array(inis.reduce((n, ini) => n + ini.length, 0));
  inis.reduce((at, ini) => (big.set(ini, at), at + ini.length), 0);
  const files = { 'SCC.INI': { bytes: big, stamp: STAMP } };
  both('zenk', [], files);
  const lint = both('zenk-par', ['lint', '--format=json', 'SCC.INI'], files);
  assert.ok(lint.stdout.length > 100000, 'a large file has many findings');
});

test('names are found as on the disk, and each run starts with an empty folder', () => {
  const ini = { bytes: example('SCC.INI'), stamp: STAMP };
  const web = both('zenk', [], { 'scc.ini': ini });
  assert.equal(web.files['SCC.PAR']?.length, 5688);
  // Nothing of the run before stays: without an SCC.INI zenk writes the
  // defaults, not the block of the configuration before.
  const empty = both('zenk', [], {});
  assert.notDeepEqual(empty.files['SCC.PAR'], web.files['SCC.PAR']);
});

test('zenk\'s other jobs and options run as natively', () => {
  const ini = { bytes: example('SCC.INI'), stamp: STAMP };
  const cases = [
    { args: ['-b'], files: {} },
    { args: ['-r'], files: { 'SCC.INI': ini } },
    { args: ['-iOTHER.INI', '-oOUT.PAR'], files: { 'OTHER.INI': ini } },
    { args: ['-iMISSING.INI'], files: {} },
    { args: ['-p'], files: { 'SCC.INI': ini } },
    { args: ['-p1234:5678'], files: { 'SCC.INI': ini } },
    { args: ['-h'], files: {} },
    { args: ['--help'], files: {} },
    { args: ['--version'], files: {} },
    { args: ['x'], files: {} },
  ];
  for (const c of cases) {
    const web = both('zenk', c.args, c.files);
    assert.ok(web.stdout.length + web.stderr.length > 0, c.args.join(' '));
  }
});

test('the card probe on simulated ports and a refused port setting', () => {
  const card_ini = new TextEncoder().encode('SCCPORTS 2\r\nSCCBASE $300\r\n');
  const files = { 'SCC.INI': { bytes: new Uint8Array([...example('SCC.INI'), ...card_ini]), stamp: STAMP } };
  const card = both('zenk', [], files, { ports: 'sim:user@0x300/2' });
  const bus = core.run('zenk', [], { files });
  assert.notDeepEqual(card.files['SCC.PAR'], bus.files['SCC.PAR']);
  const bad = both('zenk', [], files, { ports: 'sim:user@0x300/2;bogus' });
  assert.notEqual(bad.status, 0);
  assert.match(text(bad.stderr), /bogus/);
  // The setting of one run does not reach the next.
  assert.deepEqual(core.run('zenk', [], { files }).files['SCC.PAR'], bus.files['SCC.PAR']);
});

test('-h indexes the help file as native zenk -h does', () => {
  const help = example('TERMHELP.SCC');
  const web = both('zenk', ['-h'], { 'TERMHELP.SCC': { bytes: help } });
  assert.ok(web.files['TERMHELP.SCC'].length > 0);
  // A help file with a topic of its own added indexes differently.
  const more = new Uint8Array([...help, ...new TextEncoder().encode('\r\n\\\\NEUESTHEMA\r\nText.\r\n')]);
  const changed = both('zenk', ['-h'], { 'TERMHELP.SCC': { bytes: more } });
  assert.notDeepEqual(changed.files['TERMHELP.SCC'], web.files['TERMHELP.SCC']);
});

test('zenk-par lint --format=json gives the native findings', () => {
  const inis = generatedInis(6);
  const cases = [
    { name: 'example', bytes: example('SCC.INI'), locale: 'C' },
    { name: 'generated hard', bytes: inis[2], locale: 'C' },
    { name: 'generated hard, German', bytes: inis[2], locale: 'de_DE.UTF-8' },
    { name: 'another generated hard', bytes: inis[5], locale: 'C' },
  ];
  const findings = [];
  for (const c of cases) {
    const files = { 'SCC.INI': { bytes: c.bytes, stamp: STAMP }, 'SCC.PWD': { bytes: PWD } };
    const web = both('zenk-par', ['lint', '--format=json', 'SCC.INI'], files, { locale: c.locale });
    const parsed = JSON.parse(Buffer.from(web.stdout).toString('utf8'));
    findings.push(JSON.stringify(parsed));
  }
  // The refused values of the hard configurations are found, and the
  // language of the messages follows the locale.
  assert.ok(findings[1].length > findings[0].length, 'a hard configuration has more findings');
  assert.notEqual(findings[1], findings[2], 'German findings read differently');
});

test('lint hands over the findings of zenk-par lint --format=json, without its JSON', () => {
  // The fields lint's JSON gives of those the core hands over: the core's
  // help lines, fix-its and related places are compared as soon as the
  // JSON carries them.
  const FIELDS = ['file', 'line', 'column', 'end_column', 'severity', 'code', 'message', 'help', 'fixes', 'related'];
  let shared = FIELDS.slice(0, 7);
  const place = (r) => ({ line: r.line, column: r.column, end_column: r.end_column, message: r.message });
  const project = (f) => Object.fromEntries(shared.map((k) => [k, k === 'related' ? f[k].map(place) : f[k]]));
  const json = (names, options) => {
    const result = core.run('zenk-par', ['lint', '--format=json', `--lang=${options.lang}`, ...names], options);
    const found = JSON.parse(Buffer.from(result.stdout).toString('utf8'));
    if (found.length) shared = FIELDS.filter((k) => k in found[0]);
    return found.map(project);
  };
  const latin = (s) => new Uint8Array(Buffer.from(s, 'latin1'));
  const unknown = latin('XYZZY 1\r\n');
  const [{ code }] = core.lint(['SCC.INI'], { files: { 'SCC.INI': { bytes: unknown } } });
  const par = core.run('zenk', [], { files: { 'SCC.INI': { bytes: example('SCC.INI'), stamp: STAMP } } })
    .files['SCC.PAR'];
  const hard = generatedInis(3)[2];
  const cases = [
    { name: 'the example with SCC.PWD', names: ['SCC.INI', 'SCC.PWD'],
      files: { 'SCC.INI': { bytes: example('SCC.INI') }, 'SCC.PWD': { bytes: PWD } } },
    { name: 'a hard configuration', names: ['SCC.INI'], files: { 'SCC.INI': { bytes: hard } } },
    { name: 'a hard configuration in German', lang: 'de', names: ['SCC.INI'],
      files: { 'SCC.INI': { bytes: hard } } },
    // Code page 437 letters, a NUL and a tab in the words the messages quote.
    { name: 'letters and control bytes', lang: 'de', names: ['SCC.INI'],
      files: { 'SCC.INI': { bytes: latin('MYCALL \x8e\x99\x81X\r\nBAUD\t\x00,12\r\nZ\xe1HLER 3\x1a') } } },
    { name: 'a silenced line', names: ['SCC.INI'],
      files: { 'SCC.INI': { bytes: latin(`XYZZY 1\r\nXYZZY 2 ; lint: ignore=${code}\r\n`) } } },
    { name: 'simulated ports', ports: 'sim:user@0x300/2', names: ['SCC.INI'],
      files: { 'SCC.INI': { bytes: latin('SCCPORTS 2\r\nSCCBASE $300\r\nSCCBASE $310\r\n') } } },
    { name: 'a help file and a parameter file', names: ['TERMHELP.SCC', 'OPENED.PAR'],
      files: { 'TERMHELP.SCC': { bytes: example('TERMHELP.SCC') }, 'OPENED.PAR': { bytes: par } } },
    { name: 'nothing to find', names: ['SCC.INI'], files: { 'SCC.INI': { bytes: new Uint8Array() } } },
  ];
  for (const c of cases) {
    const options = { files: c.files, ports: c.ports, lang: c.lang ?? 'en' };
    const native = json(c.names, options);
    assert.deepEqual(core.lint(c.names, options).map(project), native, c.name);
  }
  const lines = core.lint(['SCC.INI'], cases[4]).map((f) => f.line);
  assert.ok(lines.includes(1) && !lines.includes(2), 'the silenced line has no finding');
  assert.throws(() => core.lint(['MISSING.INI'], { files: {} }), /MISSING\.INI/);
});

test('zenk-par show, ini, check and diff print what native zenk-par prints', () => {
  const compile = (bytes, extra = {}) =>
    core.run('zenk', [], { files: { 'SCC.INI': { bytes, stamp: STAMP }, ...extra } }).files['SCC.PAR'];
  const a = compile(example('SCC.INI'), { 'SCC.PWD': { bytes: PWD } });
  const b = compile(generatedInis(2)[1]);
  // A block with a byte out of place, for check.
  const broken = a.slice();
  broken[broken.length - 1] ^= 0xFF;
  const files = { 'A.PAR': { bytes: a }, 'B.PAR': { bytes: b }, 'BROKEN.PAR': { bytes: broken } };
  for (const args of [['show', 'A.PAR'], ['ini', 'A.PAR'], ['check', 'BROKEN.PAR'],
    ['diff', 'A.PAR', 'B.PAR'], ['show', 'MISSING.PAR'], ['--help']]) {
    const web = both('zenk-par', args, files);
    assert.ok(web.stdout.length + web.stderr.length > 0, args.join(' '));
  }
  both('zenk-par', ['check', 'A.PAR'], files);
  both('zenk-par', ['diff', '--ignore-stamp', 'A.PAR', 'A.PAR'], files);
  assert.equal(core.run('zenk-par', ['diff', 'A.PAR', 'B.PAR'], { files }).status, 1);
  // The decompiled text compiles back to the same bytes.
  const ini = core.run('zenk-par', ['ini', 'A.PAR'], { files }).stdout;
  const again = compile(ini, { 'SCC.PWD': { bytes: PWD } });
  assert.ok(Buffer.from(again).equals(Buffer.from(a)), 'ini does not compile back to the block');
});

test('the block\'s layout the core gives is where a compile puts the passwords and the date', () => {
  const layout = core.blockLayout();
  const par = core.run('zenk', [], { files: { 'SCC.INI': { bytes: example('SCC.INI'), stamp: STAMP },
    'SCC.PWD': { bytes: PWD } } }).files['SCC.PAR'];
  assert.equal(par.length, layout.blockSize);
  const text = (at, size) => Buffer.from(par.subarray(at, at + size)).toString('latin1').split(/[\0\r\n]/)[0];
  assert.equal(text(layout.pwdLine1, layout.pwdLine1Size), 'geheim 1. Zeile');
  assert.equal(text(layout.pwdLine2, layout.pwdLine2Size), 'zweite');
  const word = (at) => par[at] | (par[at + 1] << 8);
  const date = word(layout.iniDate);
  const time = word(layout.iniTime);
  assert.deepEqual([(date >> 9) + 1980, (date >> 5) & 15, date & 31, time >> 11, (time >> 5) & 63, (time & 31) * 2],
    [STAMP.year, STAMP.month, STAMP.day, STAMP.hour, STAMP.minute, STAMP.second]);
  assert.ok(core.lintLimit() >= 1 << 20 && core.lintLimit('help') >= core.lintLimit());
});

test('keywords come from the keyword table with the manual\'s words', () => {
  const keywords = core.keywords();
  assert.equal(keywords.length, 107);
  assert.equal(keywords[0].name, 'ST');
  const byName = Object.fromEntries(keywords.map((k) => [k.name, k]));
  assert.deepEqual(Object.keys(byName.PACLEN), ['name', 'kind', 'range', 'default', 'meaning']);
  assert.equal(byName.LOG.kind, 'switch');
  assert.equal(byName.TXDELAY.kind, 'per-port');
  assert.equal(byName.CSELECT.range, '0 to 30');
  const manual = fs.readFileSync(path.join(sourceDir, 'man', 'scc.ini.5'), 'latin1');
  for (const k of keywords.filter((k) => k.kind === 'number')) {
    assert.ok(manual.includes(`.B ${k.name}\nnumber, ${k.range}, default ${k.default}.\n`), k.name);
  }
  for (const k of keywords) assert.ok(k.meaning.length > 0 && !/\\f|\n/.test(k.meaning), k.name);
});

test('the core reads its wasm from its own text and fetches nothing', async () => {
  // As in a browser window, where the module would fetch its data: URL (a
  // page that allows no connection reports that as an error).
  const fetched = [];
  const { fetch: savedFetch } = globalThis;
  globalThis.window = globalThis;
  globalThis.fetch = (...args) => (fetched.push(String(args[0]).slice(0, 40)), savedFetch(...args));
  try {
    const inBrowser = await loadCore();
    assert.equal(inBrowser.run('zenk', ['--version']).status, 0);
  } finally {
    delete globalThis.window;
    globalThis.fetch = savedFetch;
  }
  assert.deepEqual(fetched, []);
});
