// lint's findings: asked of the core as the operator types, underlined in
// the editor and listed below it, each with its help line, its quick fixes
// and the places that belong to it.
import { setDiagnostics } from '@codemirror/lint';
import { state, t } from './state.js';
import { view } from './editor.js';
import { folder, portsSetting } from './inputs.js';
import { core, later, now, oneAtATime } from './work.js';

const $ = (id) => document.getElementById(id);

// A key press after a pause is linted at once. Keys that follow while the
// findings are still fresh wait for a short pause, or for half as long as
// the last lint took, so that typing into a long file is not held up by a
// lint after every key.
const LINT_DELAY_MS = 40;
const LINT_DELAY_MAX_MS = 500;
let lastLintMs = 0;
let lastLintEnd = -Infinity;

// The list shows this many findings; the editor marks every one. A long
// list would cost more to draw than the operator can read.
const LISTED_FINDINGS = 300;

export function scheduleLint() {
  const pause = Math.min(Math.max(LINT_DELAY_MS, lastLintMs / 2), LINT_DELAY_MAX_MS);
  const typing = performance.now() - lastLintEnd < pause;
  later('lint', runLint, typing ? pause : 0);
}

export function lintNow() {
  return now('lint', runLint);
}

// The findings of these files, or the one finding that says why the core
// could not lint them (a bad sim: setting, a file that is no parameter file).
export async function lintFiles(files, names, shownFile) {
  try {
    return await core.call('lint', [names, { files, ports: portsSetting(), lang: state.lang }], 'workLint');
  } catch (e) {
    if (e.name === 'StoppedError') throw e;
    const message = String(e.message || e).trim();
    return [{ file: shownFile, line: 0, column: 0, end_column: 0, severity: 'error', code: '', message,
      help: '', fixes: [], related: [] }];
  }
}

const runLint = oneAtATime(lintOnce);

async function lintOnce() {
  const started = performance.now();
  const doc = view.state.doc;
  const { files, unmapped, pwdUnmapped } = folder();
  const lang = state.lang;
  const findings = await lintFiles(files, Object.keys(files), 'SCC.INI');
  if (state.openedPar) {
    // The opened parameter file's own findings, as `zenk-par check` gives them.
    const other = otherParName();
    const checked = await lintFiles({ [other]: { bytes: state.openedPar.bytes } }, [other], other);
    findings.push(...checked.map((f) => ({ ...f, file: state.openedPar.name })));
  }
  // Made for a text that has changed since, or in the other language: the
  // lint that change asked for comes next.
  if (view.state.doc !== doc || state.lang !== lang) return;
  // A password's character is named by its place only, never shown.
  const own = (file, u, message) => ({ file, line: u.line, column: u.column, end_column: u.column, severity: 'error',
    code: '', message, help: '', fixes: [], related: [] });
  for (const u of pwdUnmapped) findings.push(own('SCC.PWD', u, t('pwdUnmapped')));
  for (const u of unmapped) {
    findings.push(own('SCC.INI', u,
      t('unmapped', u.ch, u.ch.codePointAt(0).toString(16).toUpperCase().padStart(4, '0'))));
  }
  const rank = (f) => ['SCC.INI', 'SCC.PWD'].indexOf(f.file) >>> 0;
  findings.sort((a, b) => rank(a) - rank(b) || (a.line || 1e9) - (b.line || 1e9) || a.column - b.column);
  state.lint = { findings, doc, bytes: files['SCC.INI'].bytes };
  markFindings(findings.filter((f) => f.file === 'SCC.INI' && f.line > 0));
  renderFindings($('findings'), findings, true);
  lastLintEnd = performance.now();
  lastLintMs = lastLintEnd - started;
  showSummary();
}

export function showSummary() {
  const { findings } = state.lint;
  const count = (s) => findings.filter((f) => f.severity === s).length;
  $('findings-summary').textContent = findings.length
    ? t('counts', count('error'), count('warning'), count('note'))
    : t('noFindings');
}

// The editor marks the findings in the part of the text it shows at once,
// and all of them in the next task: in a long file, marking many thousands
// costs more than the rest of the way from a key press to its findings. An
// edit in between brings a new lint, and the text the rest was made for is
// gone, so the rest is dropped.
let restTimer = 0;
function markFindings(shown) {
  clearTimeout(restTimer);
  const doc = view.state.doc;
  const first = doc.lineAt(view.viewport.from).number;
  const last = doc.lineAt(view.viewport.to).number;
  const seen = shown.filter((f) => f.line >= first && f.line <= last);
  view.dispatch(setDiagnostics(view.state, seen.map(diagnosticOf)));
  if (seen.length === shown.length) return;
  restTimer = setTimeout(() => {
    if (view.state.doc === doc) view.dispatch(setDiagnostics(view.state, shown.map(diagnosticOf)));
  });
}

function rangeOf(place) {
  const doc = view.state.doc;
  if (!place.line || place.line > doc.lines) return { from: 0, to: Math.min(1, doc.length) };
  const line = doc.line(place.line);
  const from = Math.min(line.from + Math.max(place.column, 1) - 1, line.to);
  const to = Math.min(line.from + Math.max(place.end_column, place.column, 1), line.to);
  return { from, to: Math.max(to, from) };
}

function diagnosticOf(f) {
  const { from, to } = rangeOf(f);
  return {
    from,
    to,
    severity: f.severity === 'note' ? 'info' : f.severity,
    source: f.code || undefined,
    message: f.help ? `${f.message}\n${t('help')}: ${f.help}` : f.message,
    actions: f.fixes.map((fix) => ({ name: fixLabel(fix), apply: () => applyFix(fix) })),
  };
}

// ---- quick fixes --------------------------------------------------------------

// The editor's place of a byte of the linted file: the editor leaves out
// every CR byte, and shows each other byte as one character, but for a
// character code page 437 lacks that the text holds as two (saved as one '?').
function placeOfByte(bytes, offset, doc) {
  let crs = 0;
  for (let i = 0; i < offset && i < bytes.length; i++) if (bytes[i] === 0x0d) crs++;
  let place = offset - crs;
  const text = doc.sliceString(0, Math.min(doc.length, place * 2));
  if (/[\ud800-\udfff]/.test(text)) {
    let units = 0;
    let chars = 0;
    for (const ch of text) {
      if (chars === place) break;
      units += ch.length;
      chars++;
    }
    place = units;
  }
  return Math.min(place, doc.length);
}

function replacedText(fix) {
  const { bytes, doc } = state.lint;
  const from = placeOfByte(bytes, fix.begin, doc);
  const to = placeOfByte(bytes, fix.end, doc);
  return { from, to, text: fix.replacement.replace(/\r\n?/g, '\n') };
}

function fixLabel(fix) {
  const { bytes, doc } = state.lint;
  if (fix.replacement) return t('fixReplace', fix.replacement.replace(/\r?\n/g, ' ').trim() || fix.replacement);
  return t('fixRemove', doc.sliceString(placeOfByte(bytes, fix.begin, doc), placeOfByte(bytes, fix.end, doc)));
}

// Applies a fix made for the text as it was linted; after an edit, the
// next lint brings the fixes of the new text.
export function applyFix(fix) {
  if (view.state.doc !== state.lint.doc) return false;
  const { from, to, text } = replacedText(fix);
  view.dispatch({ changes: { from, to, insert: text }, selection: { anchor: from + text.length }, scrollIntoView: true });
  view.focus();
  return true;
}

// The key: the first fix of a finding at the cursor.
export function quickFixAtCursor() {
  if (view.state.doc !== state.lint.doc) return false;
  const head = view.state.selection.main.head;
  const line = view.state.doc.lineAt(head).number;
  const candidates = state.lint.findings.filter((f) => f.file === 'SCC.INI' && f.line === line && f.fixes.length);
  const at = candidates.find((f) => {
    const { from, to } = rangeOf(f);
    return head >= from && head <= to;
  }) ?? candidates[0];
  return at ? applyFix(at.fixes[0]) : false;
}

// ---- the list -------------------------------------------------------------------

function whereOf(file, place) {
  return `${file}${place.line ? `:${place.line}${place.column ? `:${place.column}` : ''}` : ''}`;
}

export function renderFindings(list, findings, inEditor) {
  const more = findings.length - LISTED_FINDINGS;
  const items = findings.slice(0, LISTED_FINDINGS).map((f) => {
    const item = document.createElement('li');
    item.className = f.severity;
    const jumps = inEditor && f.file === 'SCC.INI' && f.line;
    const entry = document.createElement(jumps ? 'button' : 'div');
    entry.className = 'entry';
    const where = document.createElement('span');
    where.className = 'where';
    where.textContent = `${whereOf(f.file, f)} `;
    const severity = document.createElement('span');
    severity.className = 'severity';
    severity.textContent = `${t('severity')[f.severity]}: `;
    const message = document.createElement('span');
    message.className = 'message';
    message.textContent = f.message + (f.code ? ` [${f.code}]` : '');
    entry.append(where, severity, message);
    if (f.help) {
      const help = document.createElement('span');
      help.className = 'help';
      help.textContent = `${t('help')}: ${f.help}`;
      entry.append(help);
    }
    if (jumps) {
      entry.type = 'button';
      entry.addEventListener('click', () => jumpTo(f));
    }
    item.append(entry);
    const extras = [];
    if (inEditor && f.file === 'SCC.INI') {
      for (const fix of f.fixes) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'quick-fix';
        button.textContent = fixLabel(fix);
        button.title = t('fixKey');
        button.addEventListener('click', () => applyFix(fix));
        extras.push(button);
      }
    }
    for (const place of f.related) {
      const link = document.createElement(jumps ? 'button' : 'span');
      link.className = 'related';
      link.textContent = `${whereOf(f.file, place)} ${t('severity').note}: ${place.message}`;
      if (jumps) {
        link.type = 'button';
        link.addEventListener('click', () => jumpTo(place));
      }
      extras.push(link);
    }
    if (extras.length) {
      const row = document.createElement('div');
      row.className = 'extras';
      row.append(...extras);
      item.append(row);
    }
    return item;
  });
  if (more > 0) {
    const item = document.createElement('li');
    item.className = 'more';
    item.textContent = t('more', more);
    items.push(item);
  }
  list.replaceChildren(...items);
}

function jumpTo(place) {
  const { from, to } = rangeOf(place);
  view.dispatch({ selection: { anchor: from, head: to }, scrollIntoView: true });
  view.focus();
}

// The opened parameter file's name in the folder beside the new SCC.PAR.
export function otherParName() {
  const name = state.openedPar.name.replace(/[\\/:]/g, '_');
  const upper = name.toUpperCase();
  return upper.endsWith('.PAR') && upper !== 'SCC.PAR' ? name : 'OPENED.PAR';
}
