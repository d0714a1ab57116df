// Builds the page: bundles web/src with the core (web/core/core.js and the
// emscripten module build-web/zenk-core.js, wasm inside) and puts the script
// and the style into one HTML file that loads nothing else. Its
// Content-Security-Policy allows no network at all.
//
//   node build.mjs [--core-js build-web/zenk-core.js] [--out build-web/zenk.html]
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: {
    'core-js': { type: 'string', default: resolve(here, '../build-web/zenk-core.js') },
    'core-module': { type: 'string', default: resolve(here, 'core/core.js') },
    out: { type: 'string', default: resolve(here, '../build-web/zenk.html') },
  },
});

for (const file of [options['core-js'], options['core-module']]) {
  if (!existsSync(file)) {
    console.error(`build.mjs: ${file} is missing; build the target zenk_core_js first`);
    process.exit(1);
  }
}

const shared = {
  bundle: true,
  write: false,
  format: 'esm',
  platform: 'browser',
  target: ['chrome111', 'firefox115', 'safari16.4'],
  minify: true,
  legalComments: 'none',
  alias: {
    'zenk-page-core': resolve(options['core-module']),
    'zenk-core': resolve(options['core-js']),
  },
  // The emscripten module carries the code it would run under node; in
  // the browser it never reaches it, and the bundle holds none of node's.
  external: ['fs', 'path', 'crypto', 'module', 'url', 'ws', 'worker_threads', 'node:*'],
  logLevel: 'warning',
};

// The core runs in a worker of its own: its script, the core inside, is a
// string in the page's script, started from a blob: address (the one kind
// of worker the page's policy allows). A classic worker: a page opened
// from file:// cannot start a module worker. The core's module asks for its
// own address, which only a module has; in a worker it takes the worker's.
const worker = await build({
  ...shared,
  entryPoints: [resolve(here, 'src/worker.js')],
  format: 'iife',
  logOverride: { 'empty-import-meta': 'silent' },
});
const workerSource = {
  name: 'zenk-worker-source',
  setup(b) {
    b.onResolve({ filter: /^zenk-worker-source$/ }, () => ({ path: 'worker', namespace: 'zenk-worker-source' }));
    b.onLoad({ filter: /.*/, namespace: 'zenk-worker-source' }, () => ({
      contents: `export default ${JSON.stringify(worker.outputFiles[0].text)};`,
      loader: 'js',
    }));
  },
};
const bundle = await build({ ...shared, entryPoints: [resolve(here, 'src/main.js')], plugins: [workerSource] });
let js = bundle.outputFiles[0].text;
if (/<\/script/i.test(js)) throw new Error('the bundle holds </script and cannot be inlined');
if (/^\s*import\s/m.test(js.slice(0, 2000))) throw new Error('the bundle still imports a module');

const css = readFileSync(resolve(here, 'src/page.css'), 'utf8');
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// Scripts only by their hash, wasm compiled in the page, the core's worker
// from the blob: the page makes of its own text; styles inline
// (the editor sets style attributes and sheets of its own); nothing else
// from anywhere, no form target, no base.
const csp = [
  "default-src 'none'",
  `script-src ${hash(js)} 'wasm-unsafe-eval'`,
  'worker-src blob:',
  "style-src 'unsafe-inline'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const html = readFileSync(resolve(here, 'src/page.html'), 'utf8')
  .replace('__CSP__', () => csp)
  .replace('__CSS__', () => css)
  .replace('__JS__', () => js);
mkdirSync(dirname(options.out), { recursive: true });
writeFileSync(options.out, html);
console.log(`${options.out}: ${Buffer.byteLength(html)} bytes`);
