// What a whole compile shows: zenk's console, the decoded block
// (`zenk-par show`), the difference to an opened SCC.PAR (`zenk-par diff`),
// and an opened help file's index run.
import { decodeConsole, consoleScreen } from './cp437.js';
import { state, t } from './state.js';
import { folder, portsSetting } from './inputs.js';
import { otherParName } from './findings.js';
import { core, later, now, oneAtATime } from './work.js';

const $ = (id) => document.getElementById(id);
const utf8 = new TextDecoder();

// The console, and the decoded block, come a little after the findings.
const PANEL_DELAY_MS = 250;
// The console shows this many lines at most: a browser lays out a few
// thousand lines at once, not hundreds of thousands.
export const CONSOLE_LINES = 10000;

// The inputs change: what was compiled before is out of date.
export function inputsChanged() {
  state.compiled = { version: (state.compiled.version ?? 0) + 1, par: null };
  later('panels', runPanels, PANEL_DELAY_MS);
}

export function panelsNow() {
  return now('panels', runPanels);
}

// The SCC.PAR of the inputs as they are now, compiled again only when they
// changed since the last compile.
export async function currentPar() {
  const { version, par } = state.compiled;
  if (par) return { par, result: null };
  const result = await compile();
  if (state.compiled.version === version) state.compiled.par = result.files['SCC.PAR'] ?? null;
  return { par: result.files['SCC.PAR'] ?? null, result };
}

function compile() {
  const { files } = folder();
  return core.call('run', ['zenk', [], { files, ports: portsSetting() }], 'workCompile');
}

export function showConsole(pre, note, result) {
  const text = decodeConsole(result.stdout) + decodeConsole(result.stderr);
  const screen = consoleScreen(text);
  const shown = Math.min(screen.lines.length, CONSOLE_LINES);
  const lines = document.createDocumentFragment();
  for (let i = 0; i < shown; i++) {
    const span = document.createElement('span');
    if (screen.bells.has(i)) span.className = 'bell';
    span.textContent = `${screen.lines[i]}\n`;
    lines.append(span);
  }
  pre.replaceChildren(lines);
  if (note) {
    note.hidden = shown === screen.lines.length;
    note.textContent = note.hidden ? '' : t('consoleCut', shown, screen.lines.length);
  }
}

const runPanels = oneAtATime(panelsOnce);

async function panelsOnce() {
  const { version } = state.compiled;
  const result = await compile();
  if (state.compiled.version !== version) return;
  const par = result.files['SCC.PAR'] ?? null;
  state.compiled.par = par;
  showConsole($('console'), $('console-note'), result);
  if (!par) {
    $('show').textContent = '';
    return;
  }
  const shown = await core.call('run', ['zenk-par', ['show', 'SCC.PAR'], { files: { 'SCC.PAR': { bytes: par } } }],
    'workCompile');
  $('show').textContent = utf8.decode(shown.stdout) + utf8.decode(shown.stderr);
  if (state.openedPar) {
    const other = otherParName();
    const diff = await core.call('run', ['zenk-par', ['diff', other, 'SCC.PAR'], {
      files: { [other]: { bytes: state.openedPar.bytes }, 'SCC.PAR': { bytes: par } },
    }], 'workCompile');
    $('diff-box').hidden = false;
    $('diff-title').textContent = t('diffTitle', other);
    $('diff').textContent = utf8.decode(diff.stdout) + utf8.decode(diff.stderr);
  }
}
