// The zenk core in JavaScript: runs zenk and zenk-par on files held in
// memory, each run in a fresh folder, and gives back what they printed and
// the folder they left. Works in node and in the page's bundle alike.

import createZenkCore from 'zenk-core';

const TOOLS = { zenk: 0, 'zenk-par': 1 };
const STREAMS = { stdout: 1, stderr: 2 };
const KEYWORD_FIELDS = ['name', 'kind', 'range', 'default', 'meaning'];
const LINT_FIELDS = 12;
const FILE_KINDS = ['ini', 'pwd', 'par', 'help'];
const LAYOUT_FIELDS = ['blockSize', 'pwdLine1', 'pwdLine1Size', 'pwdLine2', 'pwdLine2Size', 'iniDate', 'iniTime'];
const SEVERITIES = ['error', 'warning', 'note'];

export async function loadCore() {
  return new Core(await createZenkCore());
}

class Core {
  constructor(module) {
    this.module = module;
    this.encoder = new TextEncoder();
    this.decoder = new TextDecoder();
  }

  // tool: 'zenk' | 'zenk-par'; args: the arguments after the program's
  // name; options: { files: { NAME: { bytes, stamp? } }, ports?, locale? }.
  // Gives { status, stdout, stderr, files: { NAME: Uint8Array } }.
  run(tool, args = [], options = {}) {
    const m = this.module;
    if (!Object.hasOwn(TOOLS, tool)) throw new Error(`unknown tool ${tool}`);
    return this.#session(options, (hold) => {
      const argv = this.#argv(args, hold);
      const status = m._zenk_web_run(TOOLS[tool], args.length, argv);

      const result = { status, files: {} };
      for (const [stream, number] of Object.entries(STREAMS)) {
        result[stream] = this.#copyOut(m._zenk_web_output(number), m._zenk_web_output_size(number));
      }
      const count = m._zenk_web_file_count();
      for (let i = 0; i < count; i++) {
        const name = this.#readString(m._zenk_web_file_name(i));
        result.files[name] = this.#copyOut(m._zenk_web_file_data(i), m._zenk_web_file_size(i));
      }
      return result;
    });
  }

  // The findings of `zenk-par lint --format=json --lang=LANG NAMES...`, as
  // that JSON reads: [{ file, line, column, end_column, severity, code,
  // message, help, fixes: [{ begin, end, replacement }], related: [{ line,
  // column, end_column, message }] }] (the fields the tool gives beside
  // these are left out). A fix-it's begin and end are byte offsets into the
  // file, its replacement the text that takes their place.
  // options as for run, and lang: 'en' | 'de'. Throws with the tool's
  // message when it cannot lint (a file it cannot read).
  lint(names, options = {}) {
    const m = this.module;
    const lang = options.lang === 'de' ? 'de' : 'en';
    const findings = this.#session(options, (hold) => {
      const argv = this.#argv(names, hold);
      if (m._zenk_web_lint(names.length, argv, lang === 'de' ? 1 : 0) !== 0) return null;
      const lengths = new Int32Array(m.HEAPU8.buffer, m._zenk_web_lint_string_lengths(),
        m._zenk_web_lint_string_count());
      const text = this.decoder.decode(m.HEAPU8.subarray(m._zenk_web_lint_text(),
        m._zenk_web_lint_text() + m._zenk_web_lint_text_size()));
      const strings = [];
      let at = 0;
      for (const length of lengths) {
        strings.push(text.slice(at, at + length));
        at += length;
      }
      const count = m._zenk_web_lint_count();
      const numbers = new Int32Array(m.HEAPU8.buffer, m._zenk_web_lint_numbers(), count * LINT_FIELDS);
      const fixes = new Int32Array(m.HEAPU8.buffer, m._zenk_web_lint_fixes(), m._zenk_web_lint_fix_numbers());
      const related = new Int32Array(m.HEAPU8.buffer, m._zenk_web_lint_related(),
        m._zenk_web_lint_related_numbers());
      const list = new Array(count);
      for (let i = 0, n = 0; i < count; i++, n += LINT_FIELDS) {
        const finding = {
          file: strings[numbers[n + 4]], line: numbers[n], column: numbers[n + 1],
          end_column: numbers[n + 2], severity: SEVERITIES[numbers[n + 3]],
          code: strings[numbers[n + 5]], message: strings[numbers[n + 6]], help: strings[numbers[n + 7]],
          fixes: [], related: [],
        };
        for (let f = numbers[n + 8] * 3, end = f + numbers[n + 9] * 3; f < end; f += 3) {
          finding.fixes.push({ begin: fixes[f], end: fixes[f + 1], replacement: strings[fixes[f + 2]] });
        }
        for (let r = numbers[n + 10] * 4, end = r + numbers[n + 11] * 4; r < end; r += 4) {
          finding.related.push({ line: related[r], column: related[r + 1], end_column: related[r + 2],
            message: strings[related[r + 3]] });
        }
        list[i] = finding;
      }
      return list;
    });
    if (findings) return findings;
    const result = this.run('zenk-par', ['lint', '--format=json', `--lang=${lang}`, ...names], options);
    if (result.status === 2) throw new Error(this.decoder.decode(result.stderr));
    return JSON.parse(this.decoder.decode(result.stdout)).map((f) => ({
      file: f.file, line: f.line, column: f.column, end_column: f.end_column,
      severity: f.severity, code: f.code, message: f.message, help: f.help ?? '', fixes: [], related: [],
    }));
  }

  // The kind lint takes a file of this name and these bytes for: 'ini',
  // 'pwd', 'par' or 'help'.
  fileKind(name, bytes) {
    const m = this.module;
    return this.#session({}, (hold) => {
      const data = hold(this.#copyIn(bytes));
      return FILE_KINDS[m._zenk_web_file_kind(hold(this.#string(name)), data, bytes.length)];
    });
  }

  // The largest file lint takes, in bytes, of a kind ('help' or another):
  // a larger one is refused whole.
  lintLimit(kind = 'ini') {
    return this.module._zenk_web_lint_limit(kind === 'help' ? 1 : 0);
  }

  // Where the block keeps what the page reads of an opened parameter file:
  // { blockSize, pwdLine1, pwdLine1Size, pwdLine2, pwdLine2Size, iniDate,
  // iniTime }, offsets in bytes.
  blockLayout() {
    const m = this.module;
    const numbers = new Int32Array(m.HEAPU8.buffer, m._zenk_web_block_layout(), m._zenk_web_block_layout_size());
    return Object.fromEntries(LAYOUT_FIELDS.map((field, i) => [field, numbers[i]]));
  }

  // A fresh folder filled with options.files and the environment of
  // options, for work(hold), which gets back what it gives to hold freed,
  // and the folder emptied, when it is done.
  #session(options, work) {
    const m = this.module;
    const held = [];
    const hold = (pointer) => (held.push(pointer), pointer);
    try {
      m._zenk_web_begin();
      for (const [name, file] of Object.entries(options.files ?? {})) {
        const bytes = file.bytes instanceof Uint8Array ? file.bytes : new Uint8Array(file.bytes);
        const data = hold(this.#copyIn(bytes));
        const s = file.stamp;
        m._zenk_web_add_file(hold(this.#string(name)), data, bytes.length, s ? 1 : 0,
          s?.year ?? 0, s?.month ?? 0, s?.day ?? 0, s?.hour ?? 0, s?.minute ?? 0, s?.second ?? 0);
      }
      m._zenk_web_set_environment(hold(this.#string('ZENK_PORTS')),
        hold(this.#string(options.ports ?? 'none')));
      m._zenk_web_set_environment(hold(this.#string('LANG')),
        hold(this.#string(options.locale ?? 'C')));
      return work(hold);
    } finally {
      for (const pointer of held) m._free(pointer);
      m._zenk_web_begin();  // nothing of this run stays in the module
    }
  }

  // The arguments as a C array of strings.
  #argv(args, hold) {
    const m = this.module;
    // Each string first: an allocation may grow the memory, and a view
    // made before it would write into the memory given up.
    const pointers = args.map((arg) => hold(this.#string(String(arg))));
    const argv = hold(m._malloc(4 * Math.max(args.length, 1)));
    new Uint32Array(m.HEAPU8.buffer, argv, args.length).set(pointers);
    return argv;
  }

  // Every keyword of SCC.INI with its kind, range, default and meaning, in
  // the order that decides abbreviations.
  keywords() {
    const m = this.module;
    const list = [];
    const count = m._zenk_web_keyword_count();
    for (let i = 0; i < count; i++) {
      const entry = {};
      KEYWORD_FIELDS.forEach((field, f) => {
        entry[field] = this.#readString(m._zenk_web_keyword_field(i, f));
      });
      list.push(entry);
    }
    return list;
  }

  #copyIn(bytes) {
    const pointer = this.module._malloc(Math.max(bytes.length, 1));
    this.module.HEAPU8.set(bytes, pointer);
    return pointer;
  }

  #string(text) {
    const bytes = this.encoder.encode(text);
    const pointer = this.module._malloc(bytes.length + 1);
    this.module.HEAPU8.set(bytes, pointer);
    this.module.HEAPU8[pointer + bytes.length] = 0;
    return pointer;
  }

  #copyOut(pointer, size) {
    return this.module.HEAPU8.slice(pointer, pointer + size);
  }

  #readString(pointer) {
    const heap = this.module.HEAPU8;
    let end = pointer;
    while (heap[end] !== 0) end++;
    return this.decoder.decode(heap.subarray(pointer, end));
  }
}
