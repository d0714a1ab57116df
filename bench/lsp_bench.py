#!/usr/bin/env python3
"""How soon zenk-par lsp has the findings of a large SCC.INI after an edit,
measured as an editor sees it: from writing a didChange to having read the
whole publishDiagnostics that answers it (its JSON is parsed afterwards,
outside the time).

Usage: lsp_bench.py --server build-release/zenk-par --ini build-release/figures/SCC.INI
       [--rounds 30] [--runs 3]
Each run starts a fresh server, opens the file, and changes one line in the
middle of it back and forth in every round (a digit of a value), as typing
does. Prints the median, the fastest and the slowest round of each run."""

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
    client.request('shutdown', None)
    client.notify('exit', None)
    client.finish()
    return times, count, len(body)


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
        times, count, size = one_run(os.path.abspath(args.server), args.ini, text, args.rounds)
        print('run %d: %d findings (%.1f MB of JSON); median %.1f ms, fastest %.1f ms, slowest %.1f ms'
              % (run + 1, count, size / 1e6, statistics.median(times), min(times), max(times)))


if __name__ == '__main__':
    main()
