// JavaScript the module needs besides emscripten's own, linked with --js-library.
mergeInto(LibraryManager.library, {
  // SDL's audio calls these from its JavaScript without declaring them; the
  // page's start-up calls this one, which brings them in.
  zandrel_web_library_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  zandrel_web_library_deps: function () {},
});
