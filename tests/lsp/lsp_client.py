"""A scripted client of a language server over a child's standard input and
output: frames each message with its Content-Length, reads the replies and
the server's notifications in the order they come."""

import json
import subprocess
import time


class Client:
    def __init__(self, command, cwd=None, env=None):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd, env=env)
        self.next_id = 1
        self.pending = []  # notifications read while waiting for a reply

    def send_raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def send(self, message):
        body = json.dumps(message).encode('utf-8')
        self.send_raw(b'Content-Length: %d\r\n\r\n' % len(body) + body)

    def notify(self, method, params):
        self.send({'jsonrpc': '2.0', 'method': method, 'params': params})

    def request(self, method, params):
        """Sends a request and returns its whole reply (result or error)."""
        ident = self.next_id
        self.next_id += 1
        self.send({'jsonrpc': '2.0', 'id': ident, 'method': method, 'params': params})
        return self.reply_to(ident)

    def reply_to(self, ident):
        while True:
            message = self.read()
            if message is None:
                raise EOFError('the server ended before its reply to %r' % ident)
            if 'id' in message and 'method' not in message and message['id'] == ident:
                return message
            self.pending.append(message)

    def read_body(self):
        """The next message's bytes, or None at the end of the output."""
        length = None
        while True:
            line = self.proc.stdout.readline()
            if not line:
                return None
            if line in (b'\r\n', b'\n'):
                break
            name, _, value = line.decode('ascii').partition(':')
            if name.strip().lower() == 'content-length':
                length = int(value.strip())
        if length is None:
            raise ValueError('a header without Content-Length')
        body = self.proc.stdout.read(length)
        if len(body) != length:
            return None
        return body

    def read(self):
        body = self.read_body()
        return None if body is None else json.loads(body)

    def notification(self, method, timeout=None):
        """The next notification of the method (notifications of other
        methods that come first are kept)."""
        for i, message in enumerate(self.pending):
            if message.get('method') == method:
                return self.pending.pop(i)
        while True:
            message = self.read()
            if message is None:
                raise EOFError('the server ended before ' + method)
            if message.get('method') == method:
                return message
            self.pending.append(message)

    def finish(self, timeout=30):
        """Closes the input and waits for the exit status."""
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        status = self.proc.wait(timeout=timeout)
        rest = self.proc.stdout.read()
        self.proc.stdout.close()
        err = self.proc.stderr.read().decode('utf-8', 'replace')
        self.proc.stderr.close()
        return status, rest, err


def file_uri(path):
    from pathlib import Path
    return Path(path).resolve().as_uri()


def now():
    return time.perf_counter()
