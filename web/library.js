// Page helpers that SDL's audio calls from its own JavaScript; emscripten adds them by itself only
// for its SDL port, so the game's build names them here.
mergeInto(LibraryManager.library, {
  tarn_sdl_page_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tarn_sdl_page_helpers: function () {},
});
