// The core's own thread: the page hands every run of zenk and zenk-par and
// every lint to this worker, so that a long one never holds up typing, and
// stopping one is ending the worker. Requests are answered in their order.
import { loadCore } from 'zenk-page-core';

const ready = loadCore();

const OPERATIONS = {
  run: (core, tool, args, options) => core.run(tool, args, options),
  lint: (core, names, options) => core.lint(names, options),
  fileKind: (core, name, bytes) => core.fileKind(name, bytes),
  start: (core) => ({
    keywords: core.keywords(), layout: core.blockLayout(), limit: core.lintLimit(), helpLimit: core.lintLimit('help'),
  }),
};

// The bytes of a run's result go back moved, not copied.
function transferables(result) {
  if (!result || typeof result !== 'object') return [];
  const list = [];
  for (const value of [result.stdout, result.stderr, ...Object.values(result.files ?? {})]) {
    if (value instanceof Uint8Array) list.push(value.buffer);
  }
  return list;
}

self.onmessage = async ({ data: { id, op, args } }) => {
  try {
    const core = await ready;
    const result = OPERATIONS[op](core, ...args);
    self.postMessage({ id, result }, transferables(result));
  } catch (e) {
    self.postMessage({ id, error: String(e?.message || e) });
  }
};
