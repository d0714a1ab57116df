// The page: an SCC.INI editor with lint's findings, the SCC.PWD boxes,
// zenk's console, the decoded block and the downloads, all run by the
// WebAssembly core in a worker of this page. Nothing is fetched and nothing
// is sent. This file joins the parts: each control writes the state
// (state.js), and a change asks for new findings and panels.
import { state, t, notify, renotify } from './state.js';
import { setEditorText, onEditor } from './editor.js';
import { formatStamp, parseStamp, stampOfDate } from './inputs.js';
import { scheduleLint, lintNow, quickFixAtCursor, showSummary } from './findings.js';
import { inputsChanged, panelsNow } from './panels.js';
import { openFiles, downloadPar, saveIni, downloadHelp, copyLink } from './files.js';
import { textOfFragment, TooLargeError } from './share.js';
import { core, now, stopWork } from './work.js';

const $ = (id) => document.getElementById(id);

// Something the runs read has changed.
function changed() {
  inputsChanged();
  scheduleLint();
}

// ---- the editor ---------------------------------------------------------------

onEditor({
  // The operator's first edit ends the opened file's bytes; the date follows
  // every edit, as a file's time on the disk would, unless it was set by hand.
  edit() {
    state.ini.file = null;
    state.ini.origin = 'text';
    if (state.date.origin !== 'hand') state.date = { stamp: stampOfDate(new Date()), origin: 'edit' };
    showSources();
  },
  change: changed,
  quickFix: quickFixAtCursor,
  refused() {
    notify('editorFull', state.limit);
  },
});

// ---- files ----------------------------------------------------------------------

async function open(list) {
  await now('open', () => openFiles(list));
  showSources();
  changed();
  await Promise.all([lintNow(), panelsNow()]);
}

$('open-button').addEventListener('click', () => $('open-input').click());
$('open-input').addEventListener('change', async (e) => {
  await open(e.target.files);
  e.target.value = '';
});

let dragDepth = 0;
document.addEventListener('dragenter', (e) => {
  if (!e.dataTransfer?.types.includes('Files')) return;
  dragDepth++;
  $('drop-veil').hidden = false;
});
document.addEventListener('dragleave', () => {
  if (--dragDepth <= 0) {
    dragDepth = 0;
    $('drop-veil').hidden = true;
  }
});
document.addEventListener('dragover', (e) => e.preventDefault());
document.addEventListener('drop', (e) => {
  e.preventDefault();
  dragDepth = 0;
  $('drop-veil').hidden = true;
  if (e.dataTransfer?.files.length) open(e.dataTransfer.files);
});

$('download-par').addEventListener('click', () => now('download', downloadPar));
$('save-ini').addEventListener('click', saveIni);
$('download-help').addEventListener('click', downloadHelp);
$('copy-link').addEventListener('click', () => now('link', copyLink));
$('stop').addEventListener('click', stopWork);

// ---- SCC.PWD ----------------------------------------------------------------------

for (const [i, id] of ['pwd-1', 'pwd-2'].entries()) {
  $(id).addEventListener('input', () => {
    state.pwd.lines[i] = $(id).value;
    state.pwd.file = null;
    state.pwd.origin = state.pwd.lines[0] || state.pwd.lines[1] ? 'typed' : 'none';
    showSources();
    changed();
  });
}
$('pwd-show').addEventListener('change', (e) => {
  for (const id of ['pwd-1', 'pwd-2']) $(id).type = e.target.checked ? 'text' : 'password';
});
$('pwd-clear').addEventListener('click', () => {
  state.pwd = { lines: ['', ''], file: null, origin: 'none' };
  showSources();
  changed();
});

// ---- the rest of the controls -----------------------------------------------------

// A date typed is taken when the field is left or Enter pressed.
function dateTyped() {
  const text = $('ini-date').value;
  // Left as it was shown: nothing was set.
  if (text === formatStamp(state.date.stamp, state.lang)) {
    $('ini-date').removeAttribute('aria-invalid');
    $('ini-date-bad').hidden = true;
    return;
  }
  const stamp = parseStamp(text, state.lang);
  $('ini-date').setAttribute('aria-invalid', String(Boolean(text.trim()) && !stamp));
  if (!text.trim()) state.date = { stamp: null, origin: 'none' };
  else if (stamp) state.date = { stamp, origin: 'hand' };
  $('ini-date-bad').hidden = !text.trim() || Boolean(stamp);
  showDate(false);
  inputsChanged();
}
$('ini-date').addEventListener('change', dateTyped);
$('ini-date').addEventListener('blur', dateTyped);
$('ini-date').addEventListener('keydown', (e) => {
  if (e.key === 'Enter') dateTyped();
});

$('ports-kind').addEventListener('change', () => {
  state.ports.kind = $('ports-kind').value;
  $('sim-label').hidden = state.ports.kind !== 'sim';
  changed();
});
$('ports-sim').addEventListener('input', () => {
  state.ports.sim = $('ports-sim').value;
  changed();
});

$('lang').addEventListener('change', () => {
  state.lang = $('lang').value;
  translate();
  lintNow();
});

// ---- what the page says about its inputs ------------------------------------------

// Every field shows the state: after a file was opened, a language chosen.
function showSources() {
  const ini = { bytes: () => t('sourceBytes', state.ini.file?.name || 'SCC.INI'), text: () => t('sourceText'),
    par: () => t('sourcePar', state.ini.parName), link: () => t('sourceLink') }[state.ini.origin];
  $('ini-source').textContent = ini();
  $('ini-source').dataset.origin = state.ini.origin;
  const pwd = { none: () => t('pwdNone'), file: () => t('pwdFile', state.pwd.file?.name || 'SCC.PWD'),
    typed: () => t('pwdTyped'), par: () => t('pwdPar', state.ini.parName) }[state.pwd.origin];
  $('pwd-source').textContent = pwd();
  for (const [i, id] of ['pwd-1', 'pwd-2'].entries()) {
    if ($(id).value !== state.pwd.lines[i]) $(id).value = state.pwd.lines[i];
  }
  // A downloaded SCC.PAR keeps the passwords: the browser does not make it
  // private as zenk does.
  $('pwd-mode').hidden = !(state.pwd.lines[0] || state.pwd.lines[1] || state.pwd.file);
  showDate(true);
}

function showDate(field) {
  if (field) {
    $('ini-date').value = formatStamp(state.date.stamp, state.lang);
    $('ini-date').removeAttribute('aria-invalid');
    $('ini-date-bad').hidden = true;
  }
  $('ini-date-form').textContent = t('dateForm');
  if (Number.isFinite(state.limit)) {
    $('ini-limit').textContent = t('limit', state.limit, state.helpLimit);
    $('ini-limit').dataset.limit = state.limit;
  }
  const hint = { file: () => t('dateFile'), edit: () => t('dateEdit'), par: () => t('datePar', state.ini.parName),
    hand: () => t('dateHand'), none: () => t('dateNone') }[state.date.origin];
  $('ini-date-hint').textContent = hint();
}

function translate() {
  document.documentElement.lang = state.lang;
  for (const el of document.querySelectorAll('[data-t]')) el.textContent = t(el.dataset.t);
  $('lang').value = state.lang;
  showSources();
  showSummary();
  renotify();
  if (state.help) $('help-title').textContent = `${state.help.name}: ${t('helpIndexed')}`;
}

// ---- start --------------------------------------------------------------------------

async function start() {
  state.date = { stamp: stampOfDate(new Date()), origin: 'edit' };
  translate();
  try {
    const begun = await core.call('start', []);
    state.keywords = begun.keywords;
    state.keywordByName = new Map(begun.keywords.map((rule) => [rule.name.toUpperCase(), rule]));
    state.layout = begun.layout;
    state.limit = begun.limit;
    state.helpLimit = begun.helpLimit;
  } catch (e) {
    notify('coreFailed', e.message || e);
    return;
  }
  onEditor({ limit: state.limit });
  // A link may unpack to far more than it holds: it is read up to the
  // limit, in UTF-8 (up to three bytes a character).
  const text = await textOfFragment(location.hash, state.limit * 3);
  if (text instanceof TooLargeError || (typeof text === 'string' && text.length > state.limit)) {
    notify('linkTooLarge', state.limit);
  } else if (text instanceof Error) {
    notify('linkBad');
  } else if (text !== null) {
    setEditorText(text);
    state.ini.origin = 'link';
  }
  showSources();
  changed();
  await Promise.all([lintNow(), panelsNow()]);
  document.body.dataset.ready = 'true';
}

start();
