// Runs in the page before the game starts.
//
// The saved values (progress, settings, analytics) are files in the folder the game keeps them in,
// backed by the browser's IndexedDB: read in before main starts, written back a moment after the
// game changes them and when the page is hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/home/web_user/.local/share/tarn';
  var path = '';
  folder.split('/').slice(1).forEach(function (part) {
    path += '/' + part;
    try { FS.mkdir(path); } catch (alreadyThere) {}
  });
  FS.mount(IDBFS, {}, folder);
  addRunDependency('saved-values');
  FS.syncfs(true, function (error) {
    if (error) console.warn('cannot read the saved values: ' + error);
    removeRunDependency('saved-values');
  });
  var syncing = false, again = false;
  function save() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('cannot keep the saved values: ' + error);
      if (again) { again = false; save(); }
    });
  }
  Module.saveNow = save;
  setInterval(save, 1000);
  document.addEventListener('visibilitychange', function () { if (document.hidden) save(); });
  window.addEventListener('pagehide', save);
});
