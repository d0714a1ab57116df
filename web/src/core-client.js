// The page's side of the core's worker: each call is a promise. Work that
// takes longer than a moment shows a progress line with a button that stops
// it; stopping ends the worker, rejects what was waiting, and starts a new one.
import workerSource from 'zenk-worker-source';

const PROGRESS_AFTER_MS = 300;

export class StoppedError extends Error {
  constructor() {
    super('stopped');
    this.name = 'StoppedError';
  }
}

export class CoreClient {
  // onBusy(label | null) is told when the progress line should show (with
  // what is being done) and when it should go.
  constructor(onBusy) {
    this.onBusy = onBusy;
    this.url = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
    this.waiting = new Map();
    this.next = 1;
    this.#startWorker();
  }

  #startWorker() {
    this.worker = new Worker(this.url);
    this.worker.onmessage = ({ data }) => {
      const call = this.waiting.get(data.id);
      if (!call) return;
      this.waiting.delete(data.id);
      this.#busyChanged();
      if ('error' in data) call.reject(new Error(data.error));
      else call.resolve(data.result);
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.#failAll(new Error(event.message || 'the core stopped'));
      this.worker.terminate();
      this.#startWorker();
    };
  }

  // label says what the call does, for the progress line.
  call(op, args, label = '') {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, label, since: performance.now() });
      this.worker.postMessage({ id, op, args });
      this.#busyChanged();
    });
  }

  get busy() {
    return this.waiting.size > 0;
  }

  // Ends whatever the core is doing.
  stop() {
    this.worker.terminate();
    this.#failAll(new StoppedError());
    this.#startWorker();
  }

  #failAll(error) {
    const calls = [...this.waiting.values()];
    this.waiting.clear();
    this.#busyChanged();
    for (const call of calls) call.reject(error);
  }

  #busyChanged() {
    clearTimeout(this.progressTimer);
    if (!this.waiting.size) {
      this.onBusy(null);
      return;
    }
    const [first] = this.waiting.values();
    const wait = Math.max(0, first.since + PROGRESS_AFTER_MS - performance.now());
    this.progressTimer = setTimeout(() => {
      if (this.waiting.size) this.onBusy(first.label, first.since);
    }, wait);
  }
}
