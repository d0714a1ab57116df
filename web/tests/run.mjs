// The page in a real Chromium, headless, from file://, against the native
// programs: what it shows and what it downloads must be what zenk and
// zenk-par give for the same inputs.
//
//   node web/tests/run.mjs --page build-web/zenk.html --native build --fixtures build-web/write-fixtures
//        [--artefacts DIR] [--firefox --browser /usr/bin/firefox-esr]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync, utimesSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import {
  root, opts, work, generated, requests, consoleErrors, pageUrl, page, startBrowser, stopBrowser,
  nativeCompile, nativePar, openPage, download, openFiles, settle, setEditor, setPasswords, findingsShown,
  editorText, underlined, dateOfField, zenkPar, downloadBy,
} from './driver.mjs';

before(startBrowser);
after(stopBrowser);

// ---- the tests -------------------------------------------------------------------

// What native lint finds in these lines, and the text each finding on a
// line underlines (its columns, counted from 1, last one included).
function nativeMarks(name, lines) {
  const dir = join(work, name);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'SCC.INI'), lines.join('\r\n'));
  const found = JSON.parse(nativePar(['lint', '--format=json', 'SCC.INI'], dir).stdout);
  const marks = found.filter((f) => f.line > 0).map((f) => ({
    line: f.line,
    text: lines[f.line - 1].slice(f.column - 1, Math.max(f.end_column, f.column)),
  }));
  return { found, marks: sortMarks(marks) };
}

function sortMarks(marks) {
  return marks.sort((a, b) => a.line - b.line || a.text.localeCompare(b.text));
}

test('a typed error is underlined at its line and column, and goes when fixed', async () => {
  await setPasswords(page, '', '');
  const lines = ['MYCALL DL1ABC', 'FRACK 30', 'PACLEN 300'];
  await setEditor(page, lines.join('\n'));
  const native = nativeMarks('typed', lines);
  const error = native.found.find((f) => f.severity === 'error');
  assert.ok(error, 'native lint finds the error');
  assert.equal(error.line, 3);
  const shown = await findingsShown(page);
  assert.ok(shown.some((s) => s.startsWith(`SCC.INI:${error.line}:${error.column} `) && s.includes(error.message)),
    `the list shows ${error.message} at ${error.line}:${error.column}: ${shown.join(' | ')}`);
  assert.deepEqual(sortMarks(await underlined(page)), native.marks);
  assert.ok(native.marks.some((m) => m.line === 3 && m.text === '300'));
  // The list's entry takes the cursor to the line and selects the value.
  await page.$$eval('#findings li button', (buttons, where) => buttons.find((b) => b.innerText.startsWith(where)).click(),
    `SCC.INI:${error.line}:`);
  const cursorLine = await page.evaluate(() => document.querySelector('.cm-activeLine') &&
    [...document.querySelectorAll('.cm-line')].indexOf(document.querySelector('.cm-activeLine')) + 1);
  assert.equal(cursorLine, error.line);

  // Fixed: 300 becomes 256, and the error goes.
  await page.keyboard.type('256');
  await settle(page);
  lines[2] = 'PACLEN 256';
  const fixed = nativeMarks('fixed', lines);
  assert.ok(!fixed.found.some((f) => f.severity === 'error'));
  assert.deepEqual(sortMarks(await underlined(page)), fixed.marks);
  assert.equal(await page.$$eval('.cm-lintRange-error', (e) => e.length), 0);
  assert.ok(!(await findingsShown(page)).some((s) => s.includes('error:')));
});

test('in a long file the lines scrolled to are marked too, not only those shown first', async () => {
  // Marks come first for the lines on the screen, the others just after.
  const file = join(work, 'long', 'SCC.INI');
  mkdirSync(dirname(file), { recursive: true });
  const filler = Array.from({ length: 600 }, (_, i) => `; line ${i + 2}`);
  writeFileSync(file, ['PACLEN 300', ...filler, 'PACLEN 300', ''].join('\r\n'));
  await openFiles(page, file);
  const errorOnLine = (text) => page.$$eval('.cm-line', (lines, wanted) => lines.some((l) => l.textContent === wanted &&
    [...l.querySelectorAll('.cm-lintRange-error')].some((s) => s.textContent === '300')), text);
  assert.ok(await errorOnLine('PACLEN 300'), 'the first line is marked');
  await page.focus('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => [...document.querySelectorAll('.cm-line')].some((l) => l.textContent === '; line 601'));
  assert.ok(await errorOnLine('PACLEN 300'), 'the last line is marked');
});

test('keywords complete as they are typed, and hovering one shows its rule', async () => {
  await setEditor(page, 'MYCALL DL1ABC\nPACL');
  await page.waitForSelector('.cm-tooltip-autocomplete');
  const offered = await page.$$eval('.cm-tooltip-autocomplete li', (items) => items.map((li) => li.textContent));
  assert.ok(offered.some((o) => o.startsWith('PACLEN')), offered.join(' '));
  assert.ok(offered.every((o) => o.startsWith('PACL')), offered.join(' '));
  await page.keyboard.press('Enter');
  await page.keyboard.type(' 300');
  await settle(page);
  assert.deepEqual((await editorText(page)).split('\n'), ['MYCALL DL1ABC', 'PACLEN 300']);

  // The rule's range is the one lint names for the refused value.
  const keyword = (await page.$$('.tok-keyword'))[1];
  await keyword.hover();
  await page.waitForSelector('.keyword-info');
  const info = await page.$eval('.keyword-info', (e) => e.innerText);
  assert.match(info, /^PACLEN\n/);
  const refused = (await findingsShown(page)).find((f) => f.startsWith('SCC.INI:2:'));
  const range = /takes (\d+) to (\d+)/.exec(refused);
  assert.ok(range, refused);
  assert.ok(info.includes(range[1]) && info.includes(range[2]), info);
  await page.mouse.move(0, 0);
});

test('the findings speak German when switched, as zenk-par lint --lang=de', async () => {
  await setEditor(page, 'PACLENN 5');
  await page.select('#lang', 'de');
  await settle(page);
  const dir = join(work, 'german');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'SCC.INI'), 'PACLENN 5');
  const native = JSON.parse(nativePar(['lint', '--format=json', '--lang=de', 'SCC.INI'], dir).stdout);
  assert.ok(native.length > 0);
  const shown = await findingsShown(page);
  for (const f of native) assert.ok(shown.some((s) => s.includes(f.message)), `${f.message} in ${shown}`);
  assert.equal(await page.$eval('#findings-title', (e) => e.textContent), 'Befunde');
  await page.select('#lang', 'en');
  await settle(page);
});

test('a character code page 437 lacks is a finding on its line and saved as ?', async () => {
  await setEditor(page, 'MYCALL DL1ABC\nTEXT1 Grüße aus Köln €uro');
  const shown = await findingsShown(page);
  assert.ok(shown.some((s) => s.startsWith('SCC.INI:2:') && s.includes('U+20AC')), shown.join(' | '));
  assert.ok(!shown.some((s) => s.includes('U+00FC')), 'ü is in code page 437');
  const saved = await download(page, '#save-ini');
  assert.equal(saved.name, 'SCC.INI');
  const want = Buffer.concat([
    Buffer.from('MYCALL DL1ABC\r\nTEXT1 Gr'), Buffer.from([0x81, 0xe1]), Buffer.from('e aus K'),
    Buffer.from([0x94]), Buffer.from('ln ?uro'),
  ]);
  assert.deepEqual(saved.bytes, want);

  // In a password the place is named, never the character.
  await setPasswords(page, 'ab€cd', 'ok');
  const pwdFindings = (await findingsShown(page)).filter((s) => s.startsWith('SCC.PWD:'));
  assert.equal(pwdFindings.length, 1, pwdFindings.join(' | '));
  assert.ok(pwdFindings[0].startsWith('SCC.PWD:1:3 ') && !pwdFindings[0].includes('€'), pwdFindings[0]);
  await setPasswords(page, '', '');
});

// Password files of one or two lines, some longer than their fields.
function passwordFile(i) {
  const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$%&/()=?*+#-_.:';
  let seed = i * 7919;
  const word = (n) => Array.from({ length: n }, () => letters[(seed = (seed * 1103515245 + 12345) % 2147483648) % letters.length]).join('');
  const first = word(5 + (i * 13) % 100) + (i % 4 === 0 ? '\x84\x94' : '');
  return i % 5 === 0 ? `${first}\r\n` : `${first}\r\n${word(2 + (i % 12))}\r\n`;
}

test('the example and 50 generated INIs download the SCC.PAR native zenk writes', async () => {
  const cases = [{ name: 'example', ini: readFileSync(join(root, 'examples/SCC.INI')) }];
  generated.forEach((ini, i) => cases.push({ name: `generated-${i + 1}`, ini }));
  assert.equal(cases.length, 51);

  let compared = 0;
  for (const [i, c] of cases.entries()) {
    // Odd seconds too: the block holds them halved.
    const date = new Date(1995 + (i % 30), i % 12, 1 + (i % 28), (i * 5) % 24, (i * 7) % 60, (i * 11) % 60);
    const dir = join(work, 'open', c.name);
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, 'SCC.INI'), c.ini);
    utimesSync(join(dir, 'SCC.INI'), date, date);
    // Every other case has an SCC.PWD: opened as a file, or typed into
    // the boxes (then the page writes it).
    const withPwd = i % 2 === 1;
    const typed = withPwd && i % 4 === 3;
    let pwd = null;
    await setPasswords(page, '', '');
    if (withPwd && !typed) {
      pwd = Buffer.from(passwordFile(i), 'latin1');
      writeFileSync(join(dir, 'SCC.PWD'), pwd);
      await openFiles(page, join(dir, 'SCC.INI'), join(dir, 'SCC.PWD'));
    } else {
      await openFiles(page, join(dir, 'SCC.INI'));
    }
    if (typed) {
      const [line1, line2] = [`pw${i}-${'x'.repeat(i)}`, `k${i}`];
      await setPasswords(page, line1, line2);
      pwd = Buffer.from(`${line1}\r\n${line2}\r\n`);
    }
    let ini = c.ini;
    let when = date;
    // Every fifth: edited after opening, so the text is compiled as code
    // page 437 with CR LF, and the date is the edit's.
    if (i % 5 === 4) {
      await page.focus('.cm-content');
      await page.keyboard.down('Control');
      await page.keyboard.press('End');
      await page.keyboard.up('Control');
      await page.keyboard.type('\nPACLEN 200 ; edited');
      await settle(page);
      ini = (await download(page, '#save-ini')).bytes;
      assert.ok(ini.toString('latin1').endsWith('\r\nPACLEN 200 ; edited'));
      when = dateOfField(await page.$eval('#ini-date', (e) => e.value));
    } else {
      assert.equal(dateOfField(await page.$eval('#ini-date', (e) => e.value)).getTime(), date.getTime(), c.name);
    }
    const got = await download(page, '#download-par');
    assert.equal(got.name, 'SCC.PAR');
    const nativeDir = nativeCompile(`compile-${c.name}`, { ini, pwd, date: when }).dir;
    const want = readFileSync(join(nativeDir, 'SCC.PAR'));
    assert.equal(want.length, 5688);
    assert.ok(got.bytes.equals(want), `${c.name}${pwd ? ' with SCC.PWD' : ''}: the page's SCC.PAR differs from native's`);
    compared++;
  }
  assert.equal(compared, 51);
});

test('an opened file compiles from its own bytes until the first edit', async () => {
  // LF and CR LF mixed, a tab, a NUL, a lone CR, code page 437 letters, and
  // a Ctrl-Z after which nothing is read.
  const bytes = Buffer.concat([
    Buffer.from('MYCALL DL1ABC\nPACLEN 100\r\nTEXT1 a\tb\0c\r\nTEXT2 Gr'), Buffer.from([0x81, 0xe1]),
    Buffer.from('e\rX\r\n\x1aPACLEN 5\r\n'),
  ]);
  const date = new Date(2010, 6, 4, 12, 0, 1);
  const dir = join(work, 'bytes');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'SCC.INI'), bytes);
  utimesSync(join(dir, 'SCC.INI'), date, date);
  await setPasswords(page, '', '');
  await openFiles(page, join(dir, 'SCC.INI'));
  assert.ok((await download(page, '#save-ini')).bytes.equals(bytes), 'saved unchanged, the file is its own bytes');
  const native = nativeCompile('bytes', { ini: bytes, date });
  assert.ok((await download(page, '#download-par')).bytes.equals(readFileSync(join(native.dir, 'SCC.PAR'))));
  // The console shows zenk's, CP437 decoded, a progress line overwritten.
  const screen = await page.$eval('#console', (e) => e.textContent);
  const nativeScreen = spawnSync('iconv', ['-f', 'CP437', '-t', 'UTF-8'], { input: native.console }).stdout.toString()
    .split('\n').map((line) => line.split('\r').reduce((shown, part) => part + shown.slice(part.length), ''))
    .join('\n').replace(/\x07/g, '');
  assert.equal(screen, nativeScreen);

  // Edited: code page 437 with CR LF throughout; the control bytes come
  // back from their glyphs, the lone CR is gone as the compile drops it.
  await page.focus('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Home');
  await page.keyboard.up('Control');
  await page.keyboard.press('End');
  await page.keyboard.type(' ; me');
  await settle(page);
  const saved = (await download(page, '#save-ini')).bytes;
  const want = Buffer.concat([
    Buffer.from('MYCALL DL1ABC ; me\r\nPACLEN 100\r\nTEXT1 a\tb\0c\r\nTEXT2 Gr'), Buffer.from([0x81, 0xe1]),
    Buffer.from('eX\r\n\x1aPACLEN 5\r\n'),
  ]);
  assert.ok(saved.equals(want), `saved after the edit: ${JSON.stringify(saved.toString('latin1'))}`);
  const when = dateOfField(await page.$eval('#ini-date', (e) => e.value));
  assert.ok(Math.abs(when - Date.now()) < 60000, 'the date is the edit\'s');
  const edited = nativeCompile('bytes-edited', { ini: want, date: when });
  assert.ok((await download(page, '#download-par')).bytes.equals(readFileSync(join(edited.dir, 'SCC.PAR'))));
});

test('the card simulation gives what ZENK_PORTS=sim: gives', async () => {
  const ini = Buffer.from('MYCALL DL1ABC\r\nSCCBASE $300\r\n');
  const date = new Date(2001, 8, 9, 10, 11, 12);
  const dir = join(work, 'sim');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'SCC.INI'), ini);
  utimesSync(join(dir, 'SCC.INI'), date, date);
  await openFiles(page, join(dir, 'SCC.INI'));
  const plain = (await download(page, '#download-par')).bytes;
  await page.select('#ports-kind', 'sim');
  for (const sim of ['user@0x300/4', 'digi@0x300/12']) {
    await page.$eval('#ports-sim', (e) => { e.value = ''; });
    await page.type('#ports-sim', sim);
    await settle(page);
    const got = (await download(page, '#download-par')).bytes;
    const native = nativeCompile(`sim-${sim.replace(/\W/g, '_')}`, { ini, date, ports: `sim:${sim}` });
    assert.ok(got.equals(readFileSync(join(native.dir, 'SCC.PAR'))), `sim:${sim}`);
    assert.ok(!got.equals(plain), `sim:${sim} finds a card`);
    const screen = await page.$eval('#console', (e) => e.textContent);
    assert.match(screen, /SCC-Karte mit \d+ Kanälen bei \$0300 gefunden/);
  }
  await page.select('#ports-kind', 'none');
  await settle(page);
});

test('files dropped on the page open as picked ones do', async () => {
  const text = 'MYCALL DL9XYZ\r\nPACLEN 77\r\n';
  await page.evaluate((content) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([content], 'scc.ini', { lastModified: Date.UTC(2020, 0, 2, 3, 4, 6) }));
    transfer.items.add(new File(['pw-dropped\r\n'], 'scc.pwd'));
    document.getElementById('notice').textContent = '';
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, text);
  await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
  await settle(page);
  assert.equal(await editorText(page), text.replace(/\r\n/g, '\n'));
  assert.equal(await page.$eval('#pwd-1', (e) => e.value), 'pw-dropped');
  const native = nativeCompile('dropped', { ini: Buffer.from(text), pwd: Buffer.from('pw-dropped\r\n'),
    date: new Date(Date.UTC(2020, 0, 2, 3, 4, 6)) });
  assert.ok((await download(page, '#download-par')).bytes.equals(readFileSync(join(native.dir, 'SCC.PAR'))));
});

test('a browser that asks for German gets the page in German', async () => {
  const other = await openPage(pageUrl, (p) => p.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['de-AT', 'en'] });
  }));
  assert.equal(await other.$eval('#findings-title', (e) => e.textContent), 'Befunde');
  assert.equal(await other.$eval('#lang', (e) => e.value), 'de');
  await other.close();
});

test('an opened SCC.PAR decompiles into text that compiles back to the same bytes', async () => {
  const example = readFileSync(join(root, 'examples/SCC.INI'));
  const date = new Date(2024, 1, 29, 23, 59, 58);
  const inputs = [
    { name: 'par-plain', ini: example, pwd: null },
    { name: 'par-pwd', ini: example, pwd: Buffer.from(passwordFile(3), 'latin1') },
    { name: 'par-long-pwd', ini: example, pwd: Buffer.from(`${'p'.repeat(120)}\r\n${'q'.repeat(20)}\r\n`) },
    // A date before 1980 is stored as none; the date field stays empty.
    { name: 'par-no-date', ini: example, pwd: null, date: new Date(1975, 0, 1) },
  ];
  for (const input of inputs) {
    const { dir } = nativeCompile(input.name, { date, ...input });
    const par = readFileSync(join(dir, 'SCC.PAR'));
    await setPasswords(page, 'stale', 'stale');
    await openFiles(page, join(dir, 'SCC.PAR'));
    // The passwords and the date came from the file, the INI text from
    // zenk-par ini.
    const field = await page.$eval('#ini-date', (e) => e.value);
    if (input.date) assert.equal(field, '');
    else assert.equal(dateOfField(field).getTime(), date.getTime());
    const saved = (await download(page, '#save-ini')).bytes;
    const decompiled = spawnSync(zenkPar, ['ini', 'SCC.PAR'], { cwd: dir }).stdout;
    assert.ok(saved.equals(Buffer.from(decompiled.toString('latin1').replace(/\r?\n/g, '\r\n'), 'latin1')),
      `${input.name}: the editor does not hold zenk-par ini's text`);
    const got = await download(page, '#download-par');
    assert.ok(got.bytes.equals(par), `${input.name}: compiled back, the bytes differ`);
    // No difference to show either.
    const diff = await page.$eval('#diff', (e) => e.textContent);
    assert.equal(diff, nativePar(['diff', 'SCC.PAR', 'SCC.PAR'], dir).stdout);
    assert.equal(await page.$eval('#pwd-1', (e) => e.type), 'password', 'the password box stays masked');
    // The decoded block is zenk-par show's.
    assert.equal(await page.$eval('#show', (e) => e.textContent), nativePar(['show', 'SCC.PAR'], dir).stdout);
  }
});

test('a damaged SCC.PAR is named in the findings, the text left as it was', async () => {
  await setEditor(page, 'MYCALL DL1ABC');
  const dir = join(work, 'damaged');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'BAD.PAR'), Buffer.alloc(100, 0x41));
  await openFiles(page, join(dir, 'BAD.PAR'));
  const native = JSON.parse(nativePar(['lint', '--format=json', 'BAD.PAR'], dir).stdout);
  assert.ok(native.length > 0);
  const shown = await findingsShown(page);
  for (const f of native) {
    assert.ok(shown.some((s) => s.startsWith('BAD.PAR ') && s.includes(f.message)), `${f.message}: ${shown.join(' | ')}`);
  }
  assert.equal(await editorText(page), 'MYCALL DL1ABC');
});

test('an opened help file is indexed byte for byte as zenk -h does it', async () => {
  // The example, indexed, and the same with its index area blanked (lines
  // of blanks up to the first topic's head), which -h must write anew.
  const example = readFileSync(join(root, 'examples/TERMHELP.SCC'));
  const text = example.toString('latin1');
  const firstTopic = text.search(/^\\\\(?!.*INDEX).*$/m);
  assert.ok(firstTopic > 0);
  const blanked = Buffer.from(text.slice(0, firstTopic).replace(/[^\r\n]/g, ' ') + text.slice(firstTopic), 'latin1');
  const helps = [{ name: 'example', bytes: example }, { name: 'blanked', bytes: blanked }];
  for (const help of helps) {
    const dir = join(work, 'help', help.name);
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, 'TERMHELP.SCC'), help.bytes);
    await openFiles(page, join(dir, 'TERMHELP.SCC'));
    const got = await download(page, '#download-help');
    assert.equal(got.name, 'TERMHELP.SCC');
    const nativeDir = join(work, 'native', `help-${help.name}`);
    mkdirSync(nativeDir, { recursive: true });
    writeFileSync(join(nativeDir, 'TERMHELP.SCC'), help.bytes);
    nativeCompile(`help-${help.name}`, { args: ['-h'] });
    const want = readFileSync(join(nativeDir, 'TERMHELP.SCC'));
    assert.ok(got.bytes.equals(want), `${help.name}: the indexed help file differs from native zenk -h's`);
    // Its findings are lint's.
    const native = JSON.parse(nativePar(['lint', '--format=json', 'TERMHELP.SCC'], dir).stdout);
    const shown = await page.$$eval('#help-findings li', (items) => items.map((li) => li.innerText));
    assert.equal(shown.length, native.length);
    native.forEach((f, i) => assert.ok(shown[i].includes(f.message), `${shown[i]} is not ${f.message}`));
  }
  // The blanked one was not indexed: the comparison saw a change.
  assert.ok(!readFileSync(join(work, 'native', 'help-blanked', 'TERMHELP.SCC')).equals(blanked),
    'indexing changes the blanked help file');
});

test('the share link restores SCC.INI and never holds SCC.PWD', async () => {
  const secret = 'Geheim-Wort-4711';
  const text = 'MYCALL DL1ABC\nPACLEN 300\nTEXT1 Grüße';
  await setEditor(page, text);
  await setPasswords(page, secret, 'zweite');
  await page.click('#copy-link');
  await page.waitForFunction(() => location.hash.length > 5);
  const link = await page.evaluate(() => location.href);
  assert.ok(!link.includes(secret) && !link.includes('zweite'));
  const fragment = decodeURIComponent(new URL(link).hash.slice('#ini='.length));
  const packed = Buffer.from(fragment.replace(/-/g, '+').replace(/_/g, '/'), 'base64');
  const inner = inflateRawSync(packed).toString('utf8');
  assert.equal(inner, text);
  // Nor did the password reach the page's storage or its console panel.
  const stored = await page.evaluate(() => JSON.stringify([{ ...localStorage }, { ...sessionStorage }, document.cookie]));
  assert.ok(!stored.includes(secret));
  assert.ok(!(await page.$eval('#console', (e) => e.textContent)).includes(secret));

  const other = await openPage(link);
  assert.equal(await editorText(other), text);
  assert.equal(await other.$eval('#pwd-1', (e) => e.value), '');
  await settle(other);
  assert.ok((await findingsShown(other)).some((s) => s.startsWith('SCC.INI:2:')));
  await other.close();
});

// Every byte a line of text can carry: 0x20 to 0xFF but the comment's ';'.
const TEXT_BYTES = Buffer.from(Array.from({ length: 0xe0 }, (_, i) => 0x20 + i).filter((b) => b !== 0x3b));

test('German letters and every other byte of a text survive an SCC.PAR and an SCC.INI opened and saved', async () => {
  // The beacon texts and the standard texts of an INI hold them all; no
  // text starts with a blank, which the reader would step over.
  const chunks = [];
  for (let at = 0; at < TEXT_BYTES.length; at += 70) chunks.push(TEXT_BYTES.subarray(at, at + 70));
  const lines = [Buffer.from('MYCALL DL1ABC')];
  chunks.forEach((chunk, i) => {
    const text = Buffer.concat([Buffer.from('x'), chunk]);
    lines.push(Buffer.concat([Buffer.from(`BTEXT ${i} `), text]));
    lines.push(Buffer.concat([Buffer.from(`ST ${'ABCD'[i]} `), text]));
  });
  const ini = Buffer.concat([...lines.flatMap((l) => [l, Buffer.from('\r\n')])]);
  const date = new Date(2011, 10, 12, 13, 14, 16);
  await setPasswords(page, '', '');
  const { dir } = nativeCompile('all-bytes', { ini, date });
  const par = readFileSync(join(dir, 'SCC.PAR'));
  for (const b of [0x81, 0x84, 0xff]) assert.ok(par.includes(b), `the block holds 0x${b.toString(16)}`);

  await openFiles(page, join(dir, 'SCC.PAR'));
  assert.ok(!(await findingsShown(page)).some((s) => s.includes('U+')), 'no character is lost to the text');
  assert.ok((await download(page, '#download-par')).bytes.equals(par), 'the SCC.PAR downloaded again differs');

  // The INI, opened, edited at its end and saved: its bytes and the edit.
  await openFiles(page, join(dir, 'SCC.INI'));
  await page.focus('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  await page.keyboard.type('; edited');
  await settle(page);
  const saved = (await download(page, '#save-ini')).bytes;
  assert.ok(saved.equals(Buffer.concat([ini, Buffer.from('; edited')])), 'the saved SCC.INI differs');
});

// The messages of a findings list, for the file named (all files without one).
function listedMessages(p, list, file = null) {
  return p.$$eval(`${list} li`, (items, wanted) => items
    .filter((li) => !wanted || li.querySelector('.where')?.textContent.startsWith(`${wanted}`))
    .map((li) => li.querySelector('.message')?.textContent), file);
}

test('the core decides what an opened file is, as lint does', async () => {
  const { dir } = nativeCompile('kinds', { ini: readFileSync(join(root, 'examples/SCC.INI')), date: new Date(2020, 0, 1) });
  const par = readFileSync(join(dir, 'SCC.PAR'));
  // A parameter block under a help file's name, a help file under a name
  // that does not tell, a block under a name that does not tell: the kinds
  // give different findings, and the page's must be lint's.
  const cases = [
    { name: 'X.SCC', bytes: par },
    { name: 'TERMHELP.TXT', bytes: readFileSync(join(root, 'examples/TERMHELP.SCC')) },
    { name: 'BLOCK.BIN', bytes: par },
  ];
  for (const c of cases) {
    const cdir = join(work, 'kinds', c.name);
    mkdirSync(cdir, { recursive: true });
    writeFileSync(join(cdir, c.name), c.bytes);
    const native = JSON.parse(nativePar(['lint', '--format=json', c.name], cdir).stdout)
      .map((f) => `${f.message} [${f.code}]`);
    await setEditor(page, '');
    await openFiles(page, join(cdir, c.name));
    const help = await page.$eval('#help-title', (e, name) => !e.closest('section').hidden && e.textContent.startsWith(name), c.name);
    const decompiled = (await page.$eval('#ini-source', (e) => e.dataset.origin)) === 'par';
    const shown = help ? await listedMessages(page, '#help-findings')
      : await listedMessages(page, '#findings', decompiled ? c.name : 'SCC.INI');
    assert.deepEqual(shown, native, `${c.name}: opened as ${help ? 'a help file' : decompiled ? 'a parameter file' : 'an INI'}`);
    await page.$eval('#help-section', (e) => { e.hidden = true; });
  }
});

test('a quick fix applies from the list, the hover and the key, and its finding goes', async () => {
  await setPasswords(page, '', '');
  const lines = ['MYCALL DL1ABC', 'PACLENN 5'];
  const fixedLine = async () => (await editorText(page)).split('\n')[1];
  const misspelt = async () => (await findingsShown(page)).some((s) => s.startsWith('SCC.INI:2:1 ') && s.includes('PACLENN'));
  const ways = {
    list: async () => page.click('#findings .quick-fix'),
    hover: async () => {
      await (await page.$('.cm-line:nth-child(2) .cm-lintRange')).hover();
      await page.waitForSelector('.cm-tooltip .cm-diagnosticAction');
      await page.click('.cm-tooltip .cm-diagnosticAction');
    },
    key: async () => {
      await page.focus('.cm-content');
      await page.keyboard.down('Control');
      await page.keyboard.press('End');
      await page.keyboard.up('Control');
      await page.keyboard.press('Home');
      await page.keyboard.down('Control');
      await page.keyboard.press('.');
      await page.keyboard.up('Control');
    },
  };
  for (const [way, apply] of Object.entries(ways)) {
    await setEditor(page, lines.join('\n'));
    assert.ok(await misspelt(), `${way}: the misspelt keyword is a finding`);
    assert.match(await page.$eval('#findings .quick-fix', (e) => e.textContent), /PACLEN/);
    await apply();
    await settle(page);
    assert.equal(await fixedLine(), 'PACLEN 5', way);
    assert.ok(!(await misspelt()), `${way}: the finding went`);
    await page.mouse.move(0, 0);
  }
  // Saved, the fixed line is what the compile reads.
  assert.ok((await download(page, '#save-ini')).bytes.equals(Buffer.from('MYCALL DL1ABC\r\nPACLEN 5')));
});

test('help lines are lint\'s, and related places jump to their lines', async () => {
    await setPasswords(page, '', '');
    const lines = ['MYCALL DL1ABC', 'PACLEN 300', 'ENGLISH 1', 'ENGLISH 1'];
    const native = nativeMarks('related', lines).found;
    await setEditor(page, lines.join('\n'));
    const helps = await page.$$eval('#findings li', (items) => items.map((li) => li.querySelector('.help')?.textContent ?? ''));
    assert.deepEqual(helps, native.map((f) => (f.help ? `help: ${f.help}` : '')));
    const related = native.find((f) => f.related?.length);
    assert.ok(related, 'lint relates the pair of ENGLISH lines');
    await page.click('#findings .related');
    const cursorLine = await page.evaluate(() => [...document.querySelectorAll('.cm-line')]
      .indexOf(document.querySelector('.cm-activeLine')) + 1);
    assert.equal(cursorLine, related.related[0].line);
  });

test('German throughout: labels, counts with their plurals, the date in German form', async () => {
  // Counts of one and of more than one, in each language, as lint counts them.
  const cases = [
    'PACLEN 300\nFRACK 5\nENGLISH 1\nENGLISH 1',
    'PACLEN 300\nENGLISH 1\nENGLISH 1\nMYCALL DL1ABC\nMYCALL DL2ABC',
  ];
  const plural = {
    en: { error: ['error', 'errors'], warning: ['warning', 'warnings'], note: ['note', 'notes'] },
    de: { error: ['Fehler', 'Fehler'], warning: ['Warnung', 'Warnungen'], note: ['Hinweis', 'Hinweise'] },
  };
  await setPasswords(page, '', '');
  // A file opened in English leaves a notice, said again in German below.
  const opened = join(work, 'plurals', 'OPENED.INI');
  mkdirSync(dirname(opened), { recursive: true });
  writeFileSync(opened, 'MYCALL DL1ABC\r\n');
  await openFiles(page, opened);
  assert.match(await page.$eval('#notice', (e) => e.textContent), /^Opened OPENED\.INI/);
  for (const text of cases) {
    const dir = join(work, 'plurals');
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, 'SCC.INI'), text.replace(/\n/g, '\r\n'));
    const native = JSON.parse(nativePar(['lint', '--format=json', 'SCC.INI'], dir).stdout);
    const counts = ['error', 'warning', 'note'].map((s) => [s, native.filter((f) => f.severity === s).length]);
    assert.ok(counts.some(([, n]) => n === 1) && counts.some(([, n]) => n > 1), text);
    await setEditor(page, text);
    for (const lang of ['en', 'de']) {
      await page.select('#lang', lang);
      await settle(page);
      const want = counts.filter(([, n]) => n).map(([s, n]) => `${n} ${plural[lang][s][n === 1 ? 0 : 1]}`).join(', ');
      assert.equal(await page.$eval('#findings-summary', (e) => e.textContent), want, `${lang}: ${text}`);
      const labels = await page.$$eval('#findings .severity', (items) => items.map((e) => e.textContent));
      const words = Object.values(plural[lang]).map(([one]) => `${one}: `);
      assert.ok(labels.length && labels.every((l) => words.includes(l)), `${lang}: ${labels}`);
    }
  }
  // In German the date reads day first, and a date typed in that form is
  // the one compiled.
  const field = await page.$eval('#ini-date', (e) => e.value);
  assert.match(field, /^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$/);
  assert.match(await page.$eval('#ini-date-form', (e) => e.textContent), /TT\.MM\.JJJJ/);
  // No English word of the page is left in its text.
  const shown = await page.evaluate(() => document.body.innerText);
  assert.match(await page.$eval('#notice', (e) => e.textContent), /^Geöffnet: OPENED\.INI/);
  for (const english of ['Findings', 'Console', 'Download SCC.PAR', 'error:', 'warning:', 'Line 1', 'the time of the last edit',
    'Opened', 'Link copied']) {
    assert.ok(!shown.includes(english), `"${english}" on the German page`);
  }
  await page.select('#lang', 'en');
  await settle(page);
});

test('a date set by hand is kept, said so, and compiled', async () => {
  const ini = 'MYCALL DL1ABC\nPACLEN 100';
  await setPasswords(page, '', '');
  await setEditor(page, ini);
  assert.equal(await page.$eval('#ini-date-hint', (e) => e.textContent), 'the time of the last edit');
  await page.$eval('#ini-date', (e) => { e.value = ''; });
  await page.type('#ini-date', '2003-04-05 06:07:08');
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await page.$eval('#ini-date-hint', (e) => e.textContent), 'set by hand');
  // Edits after it keep it.
  await page.focus('.cm-content');
  await page.keyboard.type('X');
  await page.keyboard.press('Backspace');
  await settle(page);
  assert.equal(await page.$eval('#ini-date', (e) => e.value), '2003-04-05 06:07:08');
  const native = nativeCompile('hand-date', { ini: Buffer.from(ini.replace(/\n/g, '\r\n')), date: new Date(2003, 3, 5, 6, 7, 8) });
  assert.ok((await download(page, '#download-par')).bytes.equals(readFileSync(join(native.dir, 'SCC.PAR'))));
  // A date that is none is refused and said so; the last good one stays.
  await page.$eval('#ini-date', (e) => { e.value = ''; });
  await page.type('#ini-date', '2003-02-30 06:07:08');
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await page.$eval('#ini-date', (e) => e.getAttribute('aria-invalid')), 'true',
    await page.$eval('#ini-date', (e) => `${e.value} ${document.getElementById('ini-date-hint').textContent}`));
  assert.ok(await page.$eval('#ini-date-bad', (e) => !e.hidden));
  assert.ok((await download(page, '#download-par')).bytes.equals(readFileSync(join(native.dir, 'SCC.PAR'))));
});

test('beside the download, a note says when SCC.PAR will hold passwords', async () => {
  const noted = () => page.$eval('#pwd-mode', (e) => !e.hidden && e.textContent.includes('0600'));
  await setPasswords(page, '', '');
  assert.equal(await noted(), false);
  await setPasswords(page, 'geheim', '');
  assert.equal(await noted(), true);
  await setPasswords(page, '', '');
});

test('a finding shows its own help, never the code\'s generic example', async () => {
  await setPasswords(page, '', '');
  await setEditor(page, 'FRACK 5');
  const explained = nativePar(['explain', 'ZK104'], work).stdout;
  const example = /\nFix: ([^]*)$/.exec(explained)?.[1].trim();
  assert.ok(example, explained);
  const shown = (await findingsShown(page)).join('\n');
  assert.ok(shown.includes('FRACK takes'), shown);
  assert.ok(!shown.includes(example), `the list shows the generic "${example}"`);
  const help = await page.$eval('#findings li .help', (e) => e.textContent);
  assert.match(help, /^help: .*FRACK/);
});

// Lines dropped into the editor at its start, made in the page (a large
// text would be slow to hand over): count lines of a kind. A drop, as
// Firefox gives a paste made by a script no text.
function drop(p, kind, count) {
  return p.evaluate((kind, n) => {
    const kinds = {
      long: () => 'A'.repeat(1023),
      random: () => `WRITE 1 ${[1, 2, 3, 4].map(() => Math.random().toString(36).slice(2)).join('')}`,
      tooHigh: () => 'PACLEN 300',
      unknown: (i) => `XQ${i} 1`,
    };
    const text = Array.from({ length: n }, (_, i) => kinds[kind](i)).join('\n');
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const content = document.querySelector('.cm-content');
    const box = content.getBoundingClientRect();
    content.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true,
      clientX: box.left + 2, clientY: box.top + 2 }));
  }, kind, count);
}

test('huge and hostile input: the size limit, a link that unpacks to too much, a link too long, the console', async () => {
  const limit = Number(await page.$eval('#ini-limit', (e) => e.dataset.limit));
  assert.ok(limit >= 1 << 20, `limit ${limit}`);
  assert.match(nativePar(['lint', '--help'], work).stdout, new RegExp(`up to ${limit >> 20} MiB|${limit >> 20} MiB`));
  await setPasswords(page, '', '');
  await setEditor(page, 'MYCALL DL1ABC');
  const notice = () => page.$eval('#notice', (e) => e.textContent);

  // A file over the limit is not opened.
  const big = join(work, 'huge', 'BIG.INI');
  mkdirSync(dirname(big), { recursive: true });
  writeFileSync(big, Buffer.alloc(limit + 1, 0x41));
  await openFiles(page, big);
  assert.match(await notice(), /BIG\.INI is [\d,]+ bytes; the page takes up to/);
  assert.equal(await editorText(page), 'MYCALL DL1ABC');

  // Nor is text dropped in that would pass it.
  await page.focus('.cm-content');
  await drop(page, 'long', Math.ceil(limit / 1024) + 1);
  await settle(page);
  assert.match(await notice(), /may hold up to [\d,]+ bytes/);
  assert.equal(await editorText(page), 'MYCALL DL1ABC');

  // A link of a few kilobytes that unpacks past the limit restores nothing.
  const packed = deflateRawSync(Buffer.alloc(limit * 3 + 10, 0x41)).toString('base64url');
  assert.ok(packed.length < 100000);
  const other = await openPage(`${pageUrl}#ini=${packed}`);
  assert.match(await other.$eval('#notice', (e) => e.textContent), /The link holds more than/);
  assert.equal(await editorText(other), '');
  await other.close();

  // A text whose link would be too long to open is not made a link.
  await setEditor(page, '');
  await drop(page, 'random', 30000);
  await settle(page);
  const before = await page.evaluate(() => location.hash);
  await page.click('#copy-link');
  await settle(page);
  assert.match(await notice(), /would be [\d,]+ characters long/);
  assert.equal(await page.evaluate(() => location.hash), before);

  // Thousands of console lines: the first are shown, with a note, and the
  // decoded block follows the new text.
  await setEditor(page, '');
  await drop(page, 'tooHigh', 12000);
  await settle(page);
  assert.match(await page.$eval('#console-note', (e) => e.textContent), /first 10,000 of 1[\d,]+ lines/);
  assert.equal(await page.$$eval('#console > span', (l) => l.length), 10000);
  assert.match(await page.$eval('#show', (e) => e.textContent), /PACLEN\s+300|PACLEN/);
  await setEditor(page, 'MYCALL DL1ABC');
});

test('long work shows its progress and can be stopped; the page goes on after it', async () => {
  await setPasswords(page, '', '');
  await setEditor(page, '');
  // Enough unknown keywords, each with its search for a near name, to keep
  // lint busy past the progress line's delay.
  await drop(page, 'unknown', 150000);
  await page.waitForSelector('#progress:not([hidden])', { timeout: 30000 });
  assert.match(await page.$eval('#progress-text', (e) => e.textContent), /Checking SCC\.INI|Compiling/);
  await page.click('#stop');
  assert.match(await page.$eval('#notice', (e) => e.textContent), /^Stopped: /);
  assert.ok(await page.$eval('#progress', (e) => e.hidden));
  await setEditor(page, 'PACLEN 300');
  assert.ok((await findingsShown(page)).some((s) => s.startsWith('SCC.INI:1:8 error: PACLEN')));
});

test('screenshots with findings, light and dark, wide and 360 px', async () => {
  await setPasswords(page, '', '');
  await setEditor(page, 'MYCALL DL1ABC\nPACLEN 300\nPACLENN 5\nENGLISH 1\nENGLISH 1');
  // Firefox takes the scheme from the system only.
  for (const scheme of opts.firefox ? ['light'] : ['light', 'dark']) {
    if (!opts.firefox) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    for (const width of [1000, 360]) {
      await page.setViewport({ width, height: 1600 });
      await settle(page);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `${overflow} px too wide at ${width} px`);
      const browserName = opts.firefox ? 'firefox' : 'chromium';
      await page.screenshot({ path: join(opts.artefacts, `zenk-${browserName}-${scheme}-${width}.png`), fullPage: true });
    }
  }
  if (!opts.firefox) {
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.notEqual(background, 'rgb(253, 253, 251)', 'the dark scheme changes the page');
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  }
  await page.setViewport({ width: 1000, height: 1600 });
});

test('at 360 px, German, after a long edit: lines wrap, nothing is cut or scrolled sideways', async () => {
  const browserName = opts.firefox ? 'firefox' : 'chromium';
  await page.select('#lang', 'de');
  await setEditor(page, 'MYCALL DL1ABC\nPACLEN 300');
  await page.screenshot({ path: join(opts.artefacts, `zenk-${browserName}-de-1000.png`), fullPage: true });
  await page.setViewport({ width: 360, height: 1600 });
  // A long line typed at the end of the first, then a keyword below it.
  await page.focus('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Home');
  await page.keyboard.up('Control');
  await page.keyboard.press('End');
  await page.keyboard.type(` ; ${'Bemerkung zu diesem Rufzeichen '.repeat(4)}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  await page.keyboard.type('\nLINE 128');
  await settle(page);
  const layout = await page.evaluate(() => {
    const scroller = document.querySelector('.cm-scroller');
    const wide = [...document.querySelectorAll('.output, .cm-scroller, #findings li')]
      .filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.id || e.className);
    const keyword = [...document.querySelectorAll('.cm-line')].find((l) => l.textContent.startsWith('LINE'));
    const box = keyword.getBoundingClientRect();
    const editor = scroller.getBoundingClientRect();
    return { scrolled: scroller.scrollLeft, wide, inside: box.left >= editor.left && box.right <= editor.right + 1,
      overflow: Math.max(0, document.documentElement.scrollWidth - window.innerWidth) };
  });
  assert.deepEqual(layout, { scrolled: 0, wide: [], inside: true, overflow: 0 });
  await page.screenshot({ path: join(opts.artefacts, `zenk-${browserName}-de-360-long-edit.png`), fullPage: true });
  await page.select('#lang', 'en');
  await page.setViewport({ width: 1000, height: 1600 });
  await settle(page);
});

test('the page passes axe-core at WCAG 2.1 A and AA, light and dark, 1280 and 360 px', async () => {
  // axe-core is handed to the page by the browser's tools, past its
  // policy, which stays as it ships.
  const axe = readFileSync(join(root, 'web/node_modules/axe-core/axe.min.js'), 'utf8');
  await setPasswords(page, 'geheim', '');
  await setEditor(page, 'MYCALL DL1ABC\nPACLEN 300\nPACLENN 5\nENGLISH 1\nENGLISH 1');
  await page.evaluate(axe);
  const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
  for (const scheme of opts.firefox ? ['light'] : ['light', 'dark']) {
    if (!opts.firefox) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    for (const width of [1280, 360]) {
      await page.setViewport({ width, height: 1200 });
      await settle(page);
      const result = await page.evaluate((values) => window.axe.run(document, { runOnly: { type: 'tag', values } })
        .then((r) => ({ passes: r.passes.length, violations: r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`) })), tags);
      assert.ok(result.passes > 10, `axe checked ${result.passes} rules`);
      assert.deepEqual(result.violations, [], `${scheme}, ${width} px`);
    }
  }
  if (!opts.firefox) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  await page.setViewport({ width: 1000, height: 1600 });
  await setPasswords(page, '', '');
});

// In Chromium: Firefox's driver has no file dialog to answer, and a key
// pressed through it does not press a focused button.
test('one session by the keyboard alone: open, edit, download', {
  skip: opts.firefox && 'Firefox\'s driver neither answers a file dialog nor presses a button by a key',
}, async () => {
  const ini = Buffer.from('MYCALL DL1ABC\r\nPACLEN 100\r\n');
  const date = new Date(2015, 5, 6, 7, 8, 10);
  const dir = join(work, 'keys');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'SCC.INI'), ini);
  utimesSync(join(dir, 'SCC.INI'), date, date);
  await setPasswords(page, '', '');
  // The tab in front, as the operator's is: Chromium opens a file dialog
  // only for the page that has the focus, and other pages were opened before.
  await page.bringToFront();
  await page.evaluate(() => document.activeElement?.blur());
  const tabTo = async (wanted) => {
    for (let i = 0; i < 60; i++) {
      await page.keyboard.press('Tab');
      if (await page.evaluate((w) => document.activeElement?.matches(w), wanted)) return;
    }
    assert.fail(`Tab never reaches ${wanted}`);
  };
  await tabTo('#open-button');
  await page.$eval('#notice', (e) => { e.textContent = ''; });
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press('Enter')]);
  await chooser.accept([join(dir, 'SCC.INI')]);
  await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
  await settle(page);
  await tabTo('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  await page.keyboard.type('PACLEN 200');
  await settle(page);
  // Tab leaves the editor: it does not take Tab for itself.
  await tabTo('#download-par');
  const edited = Buffer.from('MYCALL DL1ABC\r\nPACLEN 100\r\nPACLEN 200');
  const when = dateOfField(await page.$eval('#ini-date', (e) => e.value));
  const native = nativeCompile('keys', { ini: edited, date: when });
  const got = await downloadBy(page, () => page.keyboard.press('Space'));
  assert.ok(got.bytes.equals(readFileSync(join(native.dir, 'SCC.PAR'))));
});

test('every control is reached by the keyboard', async () => {
  await page.evaluate(() => document.activeElement?.blur());
  const reached = new Set();
  for (let i = 0; i < 40; i++) {
    await page.keyboard.press('Tab');
    reached.add(await page.evaluate(() => document.activeElement?.id || document.activeElement?.className));
  }
  for (const id of ['open-button', 'save-ini', 'download-par', 'copy-link', 'lang', 'ini-date', 'pwd-1', 'pwd-2',
    'pwd-clear', 'ports-kind']) {
    assert.ok(reached.has(id), `Tab never reaches #${id}`);
  }
  assert.ok([...reached].some((name) => String(name).includes('cm-content')), 'Tab never reaches the editor');
});

test('nothing was requested and nothing went wrong in the page', () => {
  assert.deepEqual(requests, []);
  assert.deepEqual(consoleErrors, []);
});
