// Put at the start of zenk-core.js by the link (--pre-js). The wasm is inside
// the file as a data: URL, and the module would fetch that URL to read it: a
// page whose security policy allows no connection refuses the fetch and
// reports it as an error, before the module falls back to reading the text.
// The module reads it from the text at once instead.
if (typeof tryParseAsDataURI == 'function' && !Module['instantiateWasm']) {
  Module['instantiateWasm'] = function (imports, receiveInstance) {
    WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(
      function (result) {
        receiveInstance(result['instance'], result['module']);
      },
      function (error) {
        readyPromiseReject(error);
      });
    return {};
  };
}
