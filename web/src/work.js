// The work the page has in hand: the core's worker, the tasks waiting for a
// pause in the typing, and the progress line with its stop button. The body
// carries data-idle while nothing is waiting or running, for the tests.
import { CoreClient, StoppedError } from './core-client.js';
import { t, notify } from './state.js';

const $ = (id) => document.getElementById(id);
const timers = new Map();
let running = 0;
let busyTicker = 0;
let busyLabel = '';

function showBusy(label, since) {
  clearInterval(busyTicker);
  const line = $('progress');
  if (label === null) {
    line.hidden = true;
    return;
  }
  busyLabel = label;
  const tick = () => {
    $('progress-text').textContent = t('busy', t(label), Math.round((performance.now() - since) / 1000));
  };
  tick();
  busyTicker = setInterval(tick, 1000);
  line.hidden = false;
}

export const core = new CoreClient(showBusy);

function updateIdle() {
  const idle = !timers.size && !running;
  if (idle) document.body.dataset.idle = 'true';
  else delete document.body.dataset.idle;
}

// Runs task after delay ms, in place of the one of this name still waiting.
export function later(name, task, delay) {
  clearTimeout(timers.get(name));
  timers.set(name, setTimeout(() => {
    timers.delete(name);
    run(task);
  }, delay));
  updateIdle();
}

// Runs task now, in place of the one of this name still waiting.
export function now(name, task) {
  clearTimeout(timers.get(name));
  timers.delete(name);
  return run(task);
}

async function run(task) {
  running++;
  updateIdle();
  try {
    await task();
  } catch (e) {
    if (!(e instanceof StoppedError)) throw e;
  } finally {
    running--;
    updateIdle();
  }
}

// fn as a task that runs once at a time: called while it runs, it runs
// once more when it is done, for the inputs as they are then. The worker
// answers in order, so without this a burst of keys in a large file would
// queue a lint for each.
export function oneAtATime(fn) {
  let running = null;
  let again = false;
  return () => {
    if (running) {
      again = true;
      return running;
    }
    running = (async () => {
      try {
        do {
          again = false;
          await fn();
        } while (again);
      } finally {
        running = null;
      }
    })();
    return running;
  };
}

export function stopWork() {
  core.stop();
  notify('stopped', busyLabel);
}
