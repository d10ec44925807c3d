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

// SDL makes a new context each time the app opens its sound device again (after every game): the
// listeners, made once, wake whichever is the latest.
let playroomAudioContext = null;
function autoResumeAudioContext(context) {
  const first = !playroomAudioContext;
  playroomAudioContext = context;
  if (!first) return;
  const wake = () => {
    if (playroomAudioContext.state === 'suspended') playroomAudioContext.resume();
  };
  ['keydown', 'mousedown', 'touchstart', 'touchend', 'mouseup'].forEach((kind) => {
    document.addEventListener(kind, wake, {capture: true, once: false, passive: true});
  });
}
