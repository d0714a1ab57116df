#!/usr/bin/env python3
"""How soon zenk-par lsp has the findings of a large SCC.INI after an edit,
measured as an editor sees it: from writing a didChange to having read the
whole publishDiagnostics that answers it (its JSON is parsed afterwards,
outside the time).

Usage: lsp_bench.py --server build-release/zenk-par --ini build-release/figures/SCC.INI
       [--rounds 30] [--runs 3]
Each run starts a fresh server, opens the file, and changes one line in the
middle of it back and forth in every round (a digit of a value), as typing
does. Prints the median, the fastest and the slowest round of each run, and
on Linux the server's own processor time a change (which the machine's
load does not stretch)."""

import argparse
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'lsp'))
from lsp_client import Client, file_uri  # noqa: E402


def one_run(server, path, text, rounds):
    client = Client([server, 'lsp'])
    client.request('initialize', {'processId': None, 'capabilities': {}})
    client.notify('initialized', {})
    uri = file_uri(path)
    client.notify('textDocument/didOpen', {'textDocument': {
        'uri': uri, 'languageId': 'sccini', 'version': 1, 'text': text}})
    first = json.loads(wait_for_diagnostics(client))
    lines = text.split('\n')
    middle = len(lines) // 2
    original = lines[middle]
    times = []
    cpu_before = server_cpu_ms(client)
    count = len(first['params']['diagnostics'])
    for round_number in range(rounds):
        lines[middle] = original + ('1' if round_number % 2 == 0 else '')
        changed = '\n'.join(lines)
        start = time.perf_counter()
        client.notify('textDocument/didChange', {
            'textDocument': {'uri': uri, 'version': round_number + 2},
            'contentChanges': [{'text': changed}]})
        body = wait_for_diagnostics(client)
        times.append((time.perf_counter() - start) * 1000)
        message = json.loads(body)
        if message['params'].get('version') != round_number + 2:
            raise SystemExit('the findings are not those of the change')
    cpu = (server_cpu_ms(client) - cpu_before) / rounds if cpu_before is not None else None
    client.request('shutdown', None)
    client.notify('exit', None)
    client.finish()
    return times, count, len(body), cpu


def server_cpu_ms(client):
    """The processor time the server has used so far (user and system), where
    the system tells it (Linux); None elsewhere."""
    try:
        with open('/proc/%d/stat' % client.proc.pid) as f:
            fields = f.read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf('SC_CLK_TCK')
    except (OSError, ValueError, IndexError):
        return None


def wait_for_diagnostics(client):
    while True:
        body = client.read_body()
        if body is None:
            raise SystemExit('the server ended')
        if b'"textDocument/publishDiagnostics"' in body[:200] or b'publishDiagnostics' in body:
            return body


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--server', required=True)
    parser.add_argument('--ini', required=True)
    parser.add_argument('--rounds', type=int, default=30)
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    with open(args.ini, 'rb') as f:
        # Code page 437, as the editor is set to read it.
        text = f.read().decode('cp437').replace('\r\n', '\n')
    print('%s: %d lines, %d rounds a run' % (args.ini, text.count('\n'), args.rounds))
    for run in range(args.runs):
        times, count, size, cpu = one_run(os.path.abspath(args.server), args.ini, text, args.rounds)
        print('run %d: %d findings (%.1f MB of JSON); median %.1f ms, fastest %.1f ms, slowest %.1f ms%s'
              % (run + 1, count, size / 1e6, statistics.median(times), min(times), max(times),
                 '' if cpu is None else '; the server\'s processor time %.0f ms a change' % cpu))


if __name__ == '__main__':
    main()
