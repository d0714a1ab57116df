#!/usr/bin/env python3
"""The language server in sessions as an editor holds them: every reply
checked, the findings held to `zenk-par lint --format=json` on the same
bytes, the ignore action held to the SCC.PAR that zenk compiles.

Usage: session_test.py ZENK_PAR [ZENK]
ZENK_PAR may be a command of several words (wine zenk-par.exe); without
ZENK the SCC.PAR comparisons are left out."""

import json
import os
import shlex
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import Client, file_uri  # noqa: E402

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print('FAIL:', what)


def cp437(text):
    return text.encode('cp437')


def units(text, encoding):
    if encoding == 'utf-8':
        return len(text.encode('utf-8'))
    if encoding == 'utf-16':
        return len(text.encode('utf-16-le')) // 2
    return len(text)


def column_of(line_text, character, encoding):
    """The character index of an editor position in a line."""
    for i in range(len(line_text) + 1):
        if units(line_text[:i], encoding) >= character:
            return i
    return len(line_text)


class Session:
    def __init__(self, server, folder, encodings=None, extra=None):
        self.client = Client(server, cwd=folder)
        caps = {}
        if encodings:
            caps['general'] = {'positionEncodings': encodings}
        params = {'processId': None, 'rootUri': None, 'capabilities': caps}
        params.update(extra or {})
        reply = self.client.request('initialize', params)
        self.capabilities = reply['result']['capabilities']
        self.encoding = self.capabilities['positionEncoding']
        self.client.notify('initialized', {})
        self.versions = {}

    def open(self, path, text):
        uri = file_uri(path)
        self.versions[uri] = 1
        self.client.notify('textDocument/didOpen', {'textDocument': {
            'uri': uri, 'languageId': 'zenk', 'version': 1, 'text': text}})
        return uri, self.diagnostics(uri)

    def change(self, uri, text):
        self.versions[uri] += 1
        self.client.notify('textDocument/didChange', {
            'textDocument': {'uri': uri, 'version': self.versions[uri]},
            'contentChanges': [{'text': text}]})
        return self.diagnostics(uri)

    def diagnostics(self, uri):
        message = self.client.notification('textDocument/publishDiagnostics')
        check(message['params']['uri'] == uri, 'diagnostics for ' + uri)
        return message['params']['diagnostics']

    def ask(self, method, uri, **params):
        params['textDocument'] = {'uri': uri}
        return self.client.request(method, params)

    def end(self):
        check(self.client.request('shutdown', None).get('result', 'x') is None, 'shutdown replies null')
        self.client.notify('exit', None)
        status, _, err = self.client.finish()
        check(status == 0, 'exit after shutdown gives 0, not %r (%s)' % (status, err))


def lint_json(server, path):
    out = subprocess.run(server + ['lint', '--format=json', path], capture_output=True)
    return json.loads(out.stdout)


def apply_edits(text, edits, encoding):
    """The text with the editor's edits applied (from the last to the first)."""
    lines = text.split('\n')

    def offset(pos):
        start = sum(len(l) + 1 for l in lines[:pos['line']])
        return start + column_of(lines[pos['line']], pos['character'], encoding)
    for edit in sorted(edits, key=lambda e: (e['range']['start']['line'],
                                              e['range']['start']['character']), reverse=True):
        a, b = offset(edit['range']['start']), offset(edit['range']['end'])
        text = text[:a] + edit['newText'] + text[b:]
        lines = text.split('\n')
    return text


# ---------------------------------------------------------------------------

def findings_agree_with_lint(server, folder):
    """An INI with mistakes, code page 437 letters and CR LF on disk: the
    diagnostics are lint's, at lint's columns, in each position encoding."""
    text = ('PACLEN 300\r\nPACLENN 5\r\nMYCALL DL1\u00c4BCDEFG\r\nLOG 1\r\nLOG 0\r\n'
            'WRITE 1 \u00e4\u00f6\u00fc \u2591\u2592 txt\r\nHBAUD 7 1200\r\n')
    path = os.path.join(folder, 'SCC.INI')
    with open(path, 'wb') as f:
        f.write(cp437(text))
    lint = [x for x in lint_json(server, path)]
    check(len(lint) >= 5, 'lint finds the mistakes (%d)' % len(lint))
    lines = text.split('\r\n')
    for encodings in (None, ['utf-8', 'utf-16'], ['utf-32']):
        s = Session(server + ['lsp'], folder, encodings)
        want = (encodings or ['utf-16'])[0]
        check(s.encoding == want, 'position encoding %s, not %s' % (want, s.encoding))
        uri, diags = s.open(path, text)
        # The overridden line of a pair is a note beneath lint's finding; the
        # editor shows it at its own line too, faded.
        notes = [d for d in diags if d.get('tags') == [1] and d['severity'] == 3]
        got = sorted((d.get('code', ''), d['range']['start']['line'],
                      column_of(lines[d['range']['start']['line']], d['range']['start']['character'], s.encoding),
                      column_of(lines[d['range']['end']['line']], d['range']['end']['character'], s.encoding))
                     for d in diags if d not in notes)
        expected = sorted((x['code'], max(x['line'] - 1, 0), max(x['column'] - 1, 0),
                           x['end_column'] if x['line'] else 0) for x in lint)
        check(got == expected, 'diagnostics at lint\'s places in %s:\n  %s\n  %s' % (want, got, expected))
        severities = {d.get('code'): d['severity'] for d in diags}
        check(severities.get('ZK103') == 1 and severities.get('ZK107') == 2,
              'severities error and warning: %s' % severities)
        again = [d for d in diags if d.get('code') == 'ZK110']
        check(any(d.get('tags') == [1] for d in again), 'the overridden line is tagged unnecessary')
        s.end()


def session(server, zenk, folder):
    """initialize, open, change, hover, completion, code action, definition,
    references, symbols, rename, shutdown, exit."""
    s = Session(server, folder)
    caps = s.capabilities
    for name in ('hoverProvider', 'completionProvider', 'codeActionProvider', 'definitionProvider',
                 'renameProvider', 'referencesProvider', 'documentSymbolProvider'):
        check(name in caps, 'capability ' + name)
    ini = os.path.join(folder, 'EDIT.INI')
    text = 'PACLEN 300\nMYCALL DL1AB\nMYCALL DL2AB\n'
    uri, diags = s.open(ini, text)
    on_lines = lambda diags: sorted((d['range']['start']['line'], d.get('code')) for d in diags
                                    if d.get('code') != 'ZK117')
    check(on_lines(diags) == [(0, 'ZK103'), (1, 'ZK110'), (2, 'ZK110')],
          'open: a value too high, a keyword set twice: %s' % diags)
    diags = s.change(uri, 'PACLEN 128\nMYCALL DL2AB\n')
    check(on_lines(diags) == [], 'change: the mended lines have no finding: %s' % diags)

    hover = s.ask('textDocument/hover', uri, position={'line': 0, 'character': 3})['result']
    value = hover['contents']['value']
    check('PACLEN' in value and '1 to 256' in value and '256' in value,
          'hover on PACLEN tells its range and default: %r' % value)
    # An abbreviation is the keyword it selects.
    s.change(uri, 'PACL 128\n')
    hover = s.ask('textDocument/hover', uri, position={'line': 0, 'character': 1})['result']
    check(hover and 'PACLEN' in hover['contents']['value'], 'hover on PACL is PACLEN')
    nothing = s.ask('textDocument/hover', uri, position={'line': 0, 'character': 6})['result']
    check(nothing is None, 'hover on a plain value: nothing')

    s.change(uri, 'PAC\n')
    items = s.ask('textDocument/completion', uri, position={'line': 0, 'character': 3})['result']['items']
    labels = [i['label'] for i in items]
    check('PACLEN' in labels and 'MYCALL' in labels, 'completion offers the keywords')
    paclen = next(i for i in items if i['label'] == 'PACLEN')
    check('1 to 256' in paclen['detail'] and paclen['documentation']['value'],
          'a completion carries its documentation')
    value_items = s.ask('textDocument/completion', uri, position={'line': 0, 'character': 0})
    check(value_items['result']['items'], 'completion at the line start')

    # Code action: ignore the code on the line; the finding goes.
    s.change(uri, 'PACLEN 300\n')
    actions = s.ask('textDocument/codeAction', uri,
                    range={'start': {'line': 0, 'character': 0}, 'end': {'line': 0, 'character': 0}},
                    context={'diagnostics': []})['result']
    ignore = [a for a in actions if a['title'] == 'Ignore ZK103 on this line']
    check(len(ignore) == 1, 'an ignore action: %s' % [a['title'] for a in actions])
    if ignore:
        edited = apply_edits('PACLEN 300\n', ignore[0]['edit']['changes'][uri], s.encoding)
        check(edited == 'PACLEN 300; lint: ignore=ZK103\n', 'the ignore comment: %r' % edited)
        diags = s.change(uri, edited)
        check(not [d for d in diags if d.get('code') == 'ZK103'], 'ignored: ZK103 is gone')

    # Changes sent faster than they are linted: the findings of the last text
    # come, none of an older one after it.
    burst = b''
    for n in range(5):
        s.versions[uri] += 1
        body = json.dumps({'jsonrpc': '2.0', 'method': 'textDocument/didChange', 'params': {
            'textDocument': {'uri': uri, 'version': s.versions[uri]},
            'contentChanges': [{'text': 'PACLEN %d\n' % (300 + n)}]}}).encode()
        burst += b'Content-Length: %d\r\n\r\n' % len(body) + body
    s.client.send_raw(burst)
    versions = []
    while not versions or versions[-1] != s.versions[uri]:
        message = s.client.notification('textDocument/publishDiagnostics')
        versions.append(message['params']['version'])
    check(versions == sorted(versions) and len(versions) <= 5, 'versions in order: %s' % versions)
    check('304 is too high' in json.dumps(message['params']['diagnostics']),
          'the findings of the last text: %s' % message['params']['diagnostics'])

    # A certain fix of a finding: the preferred quick fix.
    s.change(uri, 'PACLENN 5\n')
    actions = s.ask('textDocument/codeAction', uri,
                    range={'start': {'line': 0, 'character': 2}, 'end': {'line': 0, 'character': 2}},
                    context={'diagnostics': []})['result']
    preferred = [a for a in actions if a.get('isPreferred')]
    check(len(preferred) == 1 and preferred[0]['diagnostics'][0]['code'] == 'ZK101',
          'one preferred fix for PACLENN: %s' % [a['title'] for a in actions])
    if preferred:
        edited = apply_edits('PACLENN 5\n', preferred[0]['edit']['changes'][uri], s.encoding)
        check(edited == 'PACLEN 5\n', 'the fix writes PACLEN: %r' % edited)
        diags = s.change(uri, edited)
        check(not [d for d in diags if d.get('code') == 'ZK101'], 'fixed: ZK101 is gone')

    # A help file: references, definition, rename.
    room = (' ' * 70 + '\r\n') * 3
    help_text = room + '\\\\Help\r\nSee ^monitor^ and ^MONITOR^.\r\n\\\\Monitor\r\nShows ^help^ and ^Nothing^.\r\n'
    hpath = os.path.join(folder, 'TERMHELP.SCC')
    huri, diags = s.open(hpath, help_text)
    check([d.get('code') for d in diags] == ['ZK207'], 'the help file: one unknown reference: %s' % diags)
    where = s.ask('textDocument/definition', huri, position={'line': 4, 'character': 7})['result']
    check(where and where['uri'] == huri and where['range']['start'] == {'line': 5, 'character': 2},
          'definition of ^monitor^ is the head of Monitor: %s' % where)
    refs = s.ask('textDocument/references', huri, position={'line': 5, 'character': 4},
                 context={'includeDeclaration': False})['result']
    check(sorted((r['range']['start']['line'], r['range']['start']['character']) for r in refs) ==
          [(4, 5), (4, 19)], 'references of Monitor: %s' % refs)
    symbols = s.ask('textDocument/documentSymbol', huri)['result']
    check([x['name'] for x in symbols] == ['Help', 'Monitor'], 'one symbol a topic: %s' % symbols)
    hover = s.ask('textDocument/hover', huri, position={'line': 6, 'character': 8})['result']
    check(hover and 'See ^monitor^' in hover['contents']['value'], 'hover on ^help^ shows the topic')
    topics = s.ask('textDocument/completion', huri, position={'line': 6, 'character': 18})['result']['items']
    check(sorted(i['label'] for i in topics) == ['Help', 'Monitor'], 'topic names complete inside ^...^')

    renamed = s.ask('textDocument/rename', huri, position={'line': 4, 'character': 7}, newName='Monitr')
    edits = renamed.get('result', {}).get('changes', {}).get(huri, [])
    new_text = apply_edits(help_text.replace('\r\n', '\n'), edits, s.encoding)
    check(new_text.count('Monitr') == 3 and 'onitor' not in new_text,
          'rename changes the head and every reference: %r' % new_text)
    for name, why in (('HELP', 'another topic'), ('ABCDEFGHIJK', '11 characters'), ('A^B', 'a caret')):
        refused = s.ask('textDocument/rename', huri, position={'line': 4, 'character': 7}, newName=name)
        check('error' in refused, 'rename to %s refused (%s)' % (name, why))
    same = s.ask('textDocument/rename', huri, position={'line': 4, 'character': 7}, newName='MONITOR')
    check('result' in same, 'rename to the same name in other case is taken')
    s.end()


def german_when_asked(server, folder):
    """The editor's locale picks the language of the messages."""
    for locale, words in (('de', 'ist zu hoch'), ('en', 'is too high')):
        s = Session(server, folder, extra={'locale': locale})
        uri, diags = s.open(os.path.join(folder, 'SCC.INI'), 'PACLEN 300\n')
        messages = [d['message'] for d in diags if d.get('code') == 'ZK103']
        check(len(messages) == 1 and words in messages[0], '%s: %s' % (locale, messages))
        s.end()


def ignore_keeps_the_block(server, zenk, folder):
    """The ignore comment changes no byte of SCC.PAR: for text values whose
    trailing blank would be stored, for a comment already there, for a list
    of codes already there; a line that would grow past what the reader
    takes gets no ignore action."""
    cases = [
        # (the lines, the line whose finding is silenced, whether it is offered)
        (['WRITE 1 ERSTER', 'WRITE 1 ZWEITER'], 1, True),
        (['PACLEN 300 ; too much'], 0, True),
        (['PACLEN 300 ;lint: ignore=ZK999'], 0, True),
        (['ST 1 ' + 'x' * 300], 0, False),
        (['BTEXT ' + 'y' * 118], 0, False),
        (['BTEXT ' + 'y' * 113], 0, True),
        (['PACLEN 300'], 0, True),
    ]
    s = Session(server, folder)
    for number, (lines, line, offered) in enumerate(cases):
        path = os.path.join(folder, 'CASE%d.INI' % number)
        text = ''.join(l + '\r\n' for l in lines)
        uri, diags = s.open(path, text)
        codes = [d['code'] for d in diags if d['range']['start']['line'] == line and 'code' in d]
        check(codes, 'case %d has a finding on its line: %s' % (number, diags))
        if not codes:
            continue
        actions = s.ask('textDocument/codeAction', uri,
                        range={'start': {'line': line, 'character': 0}, 'end': {'line': line, 'character': 0}},
                        context={'diagnostics': diags})['result']
        ignore = [a for a in actions if a['title'] == 'Ignore %s on this line' % codes[0]]
        check(bool(ignore) == offered, 'case %d: ignore offered %s' % (number, offered))
        if not ignore:
            continue
        edited = apply_edits(text, ignore[0]['edit']['changes'][uri], s.encoding)
        diags = s.change(uri, edited)
        check(codes[0] not in [d.get('code') for d in diags if d['range']['start']['line'] == line],
              'case %d: %s silenced by %r' % (number, codes[0], edited))
        if zenk:
            pars = []
            for which, content in (('A', text), ('B', edited)):
                with open(os.path.join(folder, which + '.INI'), 'wb') as f:
                    f.write(cp437(content))
                os.utime(os.path.join(folder, which + '.INI'), (1700000000, 1700000000))
                subprocess.run(zenk + ['-i' + os.path.join(folder, which + '.INI'),
                                       '-o' + os.path.join(folder, which + '.PAR')], cwd=folder,
                               capture_output=True, env=dict(os.environ, ZENK_PORTS='none'))
                with open(os.path.join(folder, which + '.PAR'), 'rb') as f:
                    pars.append(f.read())
            check(len(pars[0]) == 5688 and pars[0] == pars[1],
                  'case %d: SCC.PAR the same after %r' % (number, edited))
    s.end()


def password_stays_inside(server, folder):
    """SCC.PWD: the place and the length of a finding, never a byte of it."""
    secret = 'Geheim' + 'X7q' * 40
    path = os.path.join(folder, 'SCC.PWD')
    text = secret + '\r\nzweites\u20acWort\r\n'
    s = Session(server, folder)
    uri, diags = s.open(path, text)
    check(diags, 'a password line too long is a finding')
    replies = [json.dumps(diags)]
    for method, extra in (('textDocument/hover', {'position': {'line': 0, 'character': 3}}),
                          ('textDocument/completion', {'position': {'line': 0, 'character': 3}}),
                          ('textDocument/documentSymbol', {}),
                          ('textDocument/codeAction', {'range': {'start': {'line': 0, 'character': 0},
                                                                 'end': {'line': 1, 'character': 0}},
                                                       'context': {'diagnostics': diags}})):
        replies.append(json.dumps(s.ask(method, uri, **extra)))
    everything = ''.join(replies)
    for piece in ('Geheim', 'X7q', 'zweites', 'Wort', '\\u20ac', '\u20ac'):
        check(piece not in everything, 'no reply quotes %r of SCC.PWD' % piece)
    s.end()


def errors_and_endings(server, folder):
    # Before initialize, a request is refused.
    c = Client(server, cwd=folder)
    reply = c.request('textDocument/hover', {'textDocument': {'uri': 'file:///x'},
                                             'position': {'line': 0, 'character': 0}})
    check(reply.get('error', {}).get('code') == -32002, 'not initialized: %s' % reply)
    c.request('initialize', {'capabilities': {}})
    check(c.request('no/such/method', {})['error']['code'] == -32601, 'unknown method')
    check(c.request('textDocument/hover', {'textDocument': {'uri': 'file:///never/SCC.INI'},
                                           'position': {'line': 0, 'character': 0}})['error']['code']
          == -32803, 'a document never opened')
    check(c.request('textDocument/hover', {'textDocument': {}})['error']['code'] == -32602,
          'parameters missing')
    c.send_raw(b'Content-Length: 9\r\n\r\n{"id": 1,')
    check(c.read()['error']['code'] == -32700, 'malformed JSON: a parse error')
    c.send_raw(b'Content-Length: 2\r\n\r\n[]')
    check(c.read()['error']['code'] == -32600, 'no request: an invalid request')
    c.send_raw(b'X-Nothing: 1\r\n\r\n')
    # A huge document is served.
    huge = ('; a comment line of an INI file that goes on and on\r\n' * 200000) + 'PACLEN 300\r\n'
    c.notify('textDocument/didOpen', {'textDocument': {'uri': file_uri(os.path.join(folder, 'HUGE.INI')),
                                                       'languageId': 'zenk', 'version': 1, 'text': huge}})
    diags = c.notification('textDocument/publishDiagnostics')['params']['diagnostics']
    check([d['range']['start']['line'] for d in diags if d.get('code') == 'ZK103'] == [200000],
          'the huge document\'s finding on its last line')
    check(c.request('shutdown', None)['result'] is None, 'shutdown after the errors')
    c.notify('exit', None)
    status, _, _ = c.finish()
    check(status == 0, 'status 0 after shutdown and exit: %r' % status)

    # exit without shutdown: status 1.
    c = Client(server, cwd=folder)
    c.request('initialize', {'capabilities': {}})
    c.notify('exit', None)
    status, _, _ = c.finish()
    check(status == 1, 'exit without shutdown gives 1: %r' % status)

    # The client vanishes in the middle of a message: the server ends.
    for tail in (b'Content-Length: 80\r\n\r\n{"jsonrpc": "2.0", "method"',
                 b'Content-Len', b'Content-Length: 999999999999\r\n\r\n{'):
        c = Client(server, cwd=folder)
        c.request('initialize', {'capabilities': {}})
        c.send_raw(tail)
        status, _, _ = c.finish(timeout=20)
        check(status == 1, 'the client gone mid-message (%r): status %r' % (tail[:20], status))


def command(text):
    """A command's words, a program named by a path made absolute: the
    sessions run in folders of their own."""
    words = shlex.split(text)
    return [os.path.abspath(w) if os.sep in w or os.path.exists(w) else w for w in words]


def main():
    server = command(sys.argv[1]) + ['lsp']
    tool = server[:-1]
    zenk = command(sys.argv[2]) if len(sys.argv) > 2 else None
    tests = [
        ('findings agree with lint', lambda d: findings_agree_with_lint(tool, d)),
        ('a session', lambda d: session(server, zenk, d)),
        ('German when asked', lambda d: german_when_asked(server, d)),
        ('ignore keeps SCC.PAR', lambda d: ignore_keeps_the_block(server, zenk, d)),
        ('SCC.PWD stays inside', lambda d: password_stays_inside(server, d)),
        ('errors and endings', lambda d: errors_and_endings(server, d)),
    ]
    for name, test in tests:
        before = len(FAILURES)
        with tempfile.TemporaryDirectory() as folder:
            # A hung server fails the test rather than CI.
            timer = threading.Timer(120, lambda: os._exit(3))
            timer.start()
            try:
                test(folder)
            except Exception as e:  # noqa: BLE001
                FAILURES.append('%s: %r' % (name, e))
                print('FAIL:', name, repr(e))
            timer.cancel()
        print('%s: %s' % ('ok' if len(FAILURES) == before else 'FAILED', name))
    sys.exit(1 if FAILURES else 0)


if __name__ == '__main__':
    main()
