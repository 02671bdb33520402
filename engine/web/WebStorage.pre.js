// The user's folder comes back from IndexedDB before main() runs: the saved progress must be
// there when the game reads its preferences.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir('/userdata');
  FS.mount(IDBFS, {}, '/userdata');
  addRunDependency('userdata');
  FS.syncfs(true, function (error) {
    if (error) console.warn('loading the user folder failed: ' + error);
    removeRunDependency('userdata');
  });
});
