// The driver of the page's tests: the browser (Chromium, or Firefox with
// --firefox), the page opened from file://, its downloads, and the native
// programs to compare with. run.mjs holds the tests.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  mkdtempSync, mkdirSync, readFileSync, writeFileSync, symlinkSync, utimesSync, existsSync, rmSync, readdirSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import puppeteer from 'puppeteer-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const { values: opts } = parseArgs({
  options: {
    page: { type: 'string', default: join(root, 'build-web/zenk.html') },
    native: { type: 'string', default: join(root, 'build') },
    artefacts: { type: 'string', default: join(root, 'build-web/artefacts') },
    browser: { type: 'string', default: '/usr/bin/chromium' },
    firefox: { type: 'boolean', default: false },
    fixtures: { type: 'string', default: join(root, 'build-web/write-fixtures') },
  },
});

// Local time matters: the INI's date is stored as local time, so the page
// and the native program run in one zone, and not UTC, where a mix-up of
// local and universal time would go unseen.
export const TZ = 'Europe/Berlin';
process.env.TZ = TZ;

export const work = mkdtempSync(join(tmpdir(), 'zenk-page-'));
export const pageUrl = pathToFileURL(resolve(opts.page)).href;
const pageText = existsSync(opts.page) ? readFileSync(opts.page, 'latin1') : '';
export const zenk = join(resolve(opts.native), 'zenk');
export const zenkPar = join(resolve(opts.native), 'zenk-par');

export const generated = [];
export let browser;
export let page;
let downloads;
export const requests = [];
export const consoleErrors = [];

// ---- native side ---------------------------------------------------------

// Runs native zenk in a folder of its own (a link to the program there
// makes it the home), SCC.INI's time set to `date`; gives the folder.
export function nativeCompile(name, { ini, pwd, date, args = [], ports = 'none' }) {
  const dir = join(work, 'native', name);
  mkdirSync(dir, { recursive: true });
  if (ini) {
    writeFileSync(join(dir, 'SCC.INI'), ini);
    utimesSync(join(dir, 'SCC.INI'), date, date);
  }
  if (pwd) writeFileSync(join(dir, 'SCC.PWD'), pwd);
  if (!existsSync(join(dir, 'zenk'))) symlinkSync(zenk, join(dir, 'zenk'));
  const run = spawnSync(join(dir, 'zenk'), args, { cwd: dir, env: { ...process.env, ZENK_PORTS: ports } });
  assert.equal(run.status, 0, `native zenk in ${dir}: ${run.stderr}`);
  return { dir, console: run.stdout };
}

export function nativePar(args, cwd) {
  const run = spawnSync(zenkPar, args, { cwd, env: { ...process.env, LANG: 'C' } });
  return { status: run.status, stdout: run.stdout.toString('utf8') };
}

// ---- page side -------------------------------------------------------------

export async function openPage(url = pageUrl, prepare = async () => {}) {
  const p = await browser.newPage();
  await prepare(p);
  if (!opts.firefox) await p.emulateTimezone(TZ);
  await p.setRequestInterception(true);
  p.on('request', (request) => {
    // The page's own file is the one load there may be.
    if (request.url().split('#')[0] === pageUrl && request.isNavigationRequest()) {
      request.continue();
    } else if (opts.firefox && request.url().startsWith('data:') && !pageText.includes(request.url().slice(5, 200))) {
      // Firefox loads resources of its own (a font of its controls) from
      // data: addresses; the page holds none of them.
      request.continue();
    } else {
      requests.push(request.url().slice(0, 200));
      request.abort();
    }
  });
  p.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  p.on('pageerror', (error) => consoleErrors.push(String(error)));
  await p.setViewport({ width: 1000, height: 1600 });
  await p.goto(url);
  await p.waitForSelector('body[data-ready]', { timeout: 30000 });
  return p;
}

// Clicks a download button and gives the downloaded file's name and bytes.
export function download(p, selector) {
  return downloadBy(p, () => p.click(selector), selector);
}

// The same for a download that act() starts.
export async function downloadBy(p, act, what = 'the action') {
  if (opts.firefox) {
    // Firefox saves into the download folder under the offered name.
    for (const name of readdirSync(downloads.dir)) rmSync(join(downloads.dir, name));
    await act();
    const deadline = Date.now() + 10000;
    for (;;) {
      // It writes a .part file of another name beside an empty one first.
      const names = readdirSync(downloads.dir);
      if (names.length === 1 && !names[0].endsWith('.part')) {
        return { name: names[0], bytes: readFileSync(join(downloads.dir, names[0])) };
      }
      assert.ok(Date.now() < deadline, `no download after ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  const before = downloads.done.length;
  await act();
  const deadline = Date.now() + 10000;
  while (downloads.done.length === before) {
    assert.ok(Date.now() < deadline, `no download after ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
  const guid = downloads.done[downloads.done.length - 1];
  return { name: downloads.names.get(guid), bytes: readFileSync(join(downloads.dir, guid)) };
}

export async function openFiles(p, ...paths) {
  await p.$eval('#notice', (e) => { e.textContent = ''; });
  const input = await p.$('#open-input');
  await input.uploadFile(...paths);
  await p.waitForFunction(() => document.getElementById('notice').textContent !== '');
  await settle(p);
}

// Waits until the findings and the panels have followed the last change.
export async function settle(p) {
  await new Promise((r) => setTimeout(r, 60));
  await p.waitForSelector('body[data-idle]', { timeout: 120000 });
}

export async function setEditor(p, text) {
  await p.focus('.cm-content');
  await p.keyboard.down('Control');
  await p.keyboard.press('a');
  await p.keyboard.up('Control');
  await p.keyboard.press('Backspace');
  if (text) await p.keyboard.type(text);
  await settle(p);
}

export async function setPasswords(p, line1, line2) {
  await p.click('#pwd-clear');
  if (line1) await p.type('#pwd-1', line1);
  if (line2) await p.type('#pwd-2', line2);
  await settle(p);
}

export async function findingsShown(p) {
  return p.$$eval('#findings li', (items) => items.map((li) => li.innerText));
}

// The editor's text, from the lines on the screen (enough for a short text).
export async function editorText(p) {
  return p.$$eval('.cm-line', (lines) => lines.map((l) => l.textContent).join('\n'));
}

// The text of the underlined ranges in the editor, with their lines.
export async function underlined(p) {
  return p.$$eval('.cm-lintRange', (spans) => spans.map((s) => {
    const line = s.closest('.cm-line');
    const lines = [...document.querySelectorAll('.cm-line')];
    return { line: lines.indexOf(line) + 1, text: s.textContent };
  }));
}

// The date the date field shows, in English.
export function dateOfField(value) {
  const [d, t] = value.split(' ');
  const [y, mo, da] = d.split('-').map(Number);
  const [h, mi, s] = t.split(':').map(Number);
  return new Date(y, mo - 1, da, h, mi, s || 0);
}

// ---- set-up ------------------------------------------------------------------

export async function startBrowser() {
  assert.ok(existsSync(opts.page), `no page at ${opts.page}`);
  for (const program of [zenk, zenkPar]) assert.ok(existsSync(program), `no native program ${program}`);
  // The generated INIs, by the benchmark's generator, through the web
  // core's fixture writer: records "INI <size>" and the bytes.
  assert.ok(existsSync(opts.fixtures), `no ${opts.fixtures} (cmake --build build-web --target zenk_core_fixtures)`);
  const stream = spawnSync(opts.fixtures, ['50'], { maxBuffer: 1 << 28 });
  assert.equal(stream.status, 0);
  for (let at = 0; at < stream.stdout.length;) {
    const end = stream.stdout.indexOf(0x0a, at);
    const [kind, size] = stream.stdout.subarray(at, end).toString().split(' ');
    assert.equal(kind, 'INI');
    generated.push(stream.stdout.subarray(end + 1, end + 1 + Number(size)));
    at = end + 1 + Number(size);
  }
  assert.equal(generated.length, 50);
  downloads = { dir: join(work, 'downloads'), names: new Map(), done: [] };
  mkdirSync(downloads.dir, { recursive: true });
  mkdirSync(opts.artefacts, { recursive: true });
  if (opts.firefox) {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: opts.browser,
      headless: true,
      env: { ...process.env, TZ },
      extraPrefsFirefox: {
        'browser.download.dir': downloads.dir,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'intl.accept_languages': 'en-GB',
      },
    });
  } else {
    browser = await puppeteer.launch({
      executablePath: opts.browser,
      headless: true,
      env: { ...process.env, TZ },
      args: [
        '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--no-first-run', '--disable-default-apps', '--disable-sync', '--disable-extensions',
        '--disable-dev-shm-usage', '--lang=en-GB',
      ],
    });
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allowAndName',
      downloadPath: downloads.dir,
      eventsEnabled: true,
    });
    session.on('Browser.downloadWillBegin', (e) => downloads.names.set(e.guid, e.suggestedFilename));
    session.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed') downloads.done.push(e.guid);
    });
  }
  page = await openPage();
}

export async function stopBrowser() {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
}

