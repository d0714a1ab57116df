// The page's size and speed, measured in Debian's Chromium (a benchmark,
// not a test: it prints figures and fails on nothing but a broken run).
//
//   node web/tests/bench.mjs --page build-web/zenk.html --ini build-release/figures/SCC.INI
//
// Prints the page's size raw and gzip-compressed, the time from a key press
// to the findings on the screen, in the benchmark's 10,000-line SCC.INI and
// in the example, and the time from a click on "Download SCC.PAR" to the file
// handed to the browser, for the example.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { values: opts } = parseArgs({
  options: {
    page: { type: 'string', default: join(root, 'build-web/zenk.html') },
    ini: { type: 'string', default: join(root, 'build-release/figures/SCC.INI') },
    browser: { type: 'string', default: '/usr/bin/chromium' },
    rounds: { type: 'string', default: '15' },
  },
});
const rounds = Number(opts.rounds);

const html = readFileSync(opts.page);
const kB = (n) => `${(n / 1000).toFixed(0)} kB`;
console.log(`page: ${kB(html.length)} raw, ${kB(gzipSync(html, { level: 9 }).length)} gzip -9`);

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const range = (list) => `median ${median(list).toFixed(1)} ms (${Math.min(...list).toFixed(1)} to ${Math.max(...list).toFixed(1)})`;

const browser = await puppeteer.launch({
  executablePath: opts.browser,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 1200 });
  await page.goto(pathToFileURL(resolve(opts.page)).href);
  await page.waitForSelector('body[data-ready]');
  // Downloads are started but not kept: only the time to the hand-over counts.
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'deny' });

  async function open(file) {
    await page.$eval('#notice', (e) => { e.textContent = ''; });
    await (await page.$('#open-input')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    await new Promise((r) => setTimeout(r, 500));
  }

  // Key press to findings on the screen: each round types a letter in front
  // of the last line (an unknown keyword, a new finding) or takes it away,
  // and waits for the list to change and be laid out.
  async function edits(file, label) {
    await open(file);
    await page.focus('.cm-content');
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.press('Home');
    const times = [];
    for (let i = 0; i < rounds; i++) {
      // The watch is set before the key is sent.
      await page.evaluate(() => {
        window.benchTiming = new Promise((done) => {
          let start = 0;
          addEventListener('keydown', () => { start = performance.now(); }, { capture: true, once: true });
          // Headless, frames come when the browser is asked for them, so the
          // time is taken when the list has changed and is laid out.
          const watch = new MutationObserver(() => {
            watch.disconnect();
            void document.body.offsetHeight;
            done(start ? performance.now() - start : NaN);
          });
          watch.observe(document.getElementById('findings'), { childList: true });
        });
      });
      const timing = page.evaluate(() => window.benchTiming);
      if (i % 2 === 0) await page.keyboard.type('X');
      else await page.keyboard.press('Backspace');
      times.push(await timing);
      await new Promise((r) => setTimeout(r, 400));
    }
    const count = await page.$eval('#findings-summary', (e) => e.textContent);
    console.log(`findings of ${label} after a key press: ${range(times)}, ${rounds} rounds (${count})`);
  }
  await edits(resolve(opts.ini), 'the 10,000-line SCC.INI');
  await edits(join(root, 'examples/SCC.INI'), 'the example SCC.INI');

  // Click to SCC.PAR handed over, for the example.
  const clicks = [];
  for (let i = 0; i < rounds; i++) {
    await page.evaluate(() => {
      window.benchTiming = new Promise((done) => {
        let start = 0;
        const button = document.getElementById('download-par');
        button.addEventListener('click', () => { start = performance.now(); }, { capture: true, once: true });
        document.getElementById('save-anchor').addEventListener('click', () => done(performance.now() - start), { once: true });
      });
    });
    const timing = page.evaluate(() => window.benchTiming);
    await page.click('#download-par');
    clicks.push(await timing);
    await new Promise((r) => setTimeout(r, 100));
  }
  console.log(`SCC.PAR of the example after a click: ${range(clicks)}, ${rounds} rounds`);
} finally {
  await browser.close();
}
