// For node: maps the import 'zenk-core' to the built module, named by the
// environment variable ZENK_CORE_JS (as the page's bundler maps it to
// build-web/zenk-core.js). Used as: node --import ./node-resolve.mjs ...

import { register } from 'node:module';
import { pathToFileURL } from 'node:url';

const core = process.env.ZENK_CORE_JS;
if (!core) throw new Error('ZENK_CORE_JS must name the built zenk-core.js');
const source = `
export async function resolve(specifier, context, next) {
  if (specifier === 'zenk-core') return { url: ${JSON.stringify(pathToFileURL(core).href)}, shortCircuit: true };
  return next(specifier, context);
}`;
register(`data:text/javascript,${encodeURIComponent(source)}`);
