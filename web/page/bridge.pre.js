// Helpers the app's JavaScript glue shares, in the module's own scope.

// `text` as a new UTF-8 C string in the module's memory; the caller frees it.
function playroomNewString(text) {
  const size = lengthBytesUTF8(text) + 1;
  const pointer = _malloc(size);
  stringToUTF8(text, pointer, size);
  return pointer;
}

// SDL2's sound glue calls two helpers that later emscripten releases provide and Debian's 3.1.6 does
// not: calling a C callback by table index, and waking the audio context on the first touch or key
// (browsers start it suspended).
function dynCall(signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
}

function autoResumeAudioContext(context) {
  const wake = () => {
    if (context.state === 'suspended') context.resume();
  };
  ['keydown', 'mousedown', 'touchstart', 'touchend', 'mouseup'].forEach((kind) => {
    document.addEventListener(kind, wake, {capture: true, once: false, passive: true});
  });
}
