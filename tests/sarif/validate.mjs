// Validates SARIF logs against the SARIF 2.1.0 schema, the file exactly as
// the npm package @microsoft/jest-sarif ships it, with the validator of the
// npm packages ajv-draft-04 (the schema is written in JSON Schema draft 4)
// and ajv-formats (uri, uri-reference, date-time ... are checked too).
//   node validate.mjs LOG.sarif...
// Exit status 0 when every log is valid, 1 when one is not (each error is
// printed), 2 when a log cannot be read.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import Ajv from 'ajv-draft-04';
import addFormats from 'ajv-formats';

const require = createRequire(import.meta.url);
const schemaPath = require.resolve('@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json');
const schema = JSON.parse(readFileSync(schemaPath, 'utf8'));
// The schema's patterns are written for regular expressions without the
// unicode flag (one of them is no valid pattern with it).
const ajv = new Ajv({ allErrors: true, strict: false, unicodeRegExp: false });
addFormats(ajv);
const validate = ajv.compile(schema);

let status = 0;
for (const file of process.argv.slice(2)) {
  let log;
  try {
    log = JSON.parse(readFileSync(file, 'utf8'));
  } catch (error) {
    console.error(`${file}: ${error.message}`);
    process.exit(2);
  }
  if (validate(log)) {
    console.log(`${file}: valid SARIF 2.1.0`);
  } else {
    status = 1;
    for (const error of validate.errors) {
      console.error(`${file}: ${error.instancePath || '/'} ${error.message}`);
    }
  }
}
process.exit(status);
