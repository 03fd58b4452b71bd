// The page's side of the web build, run before the game starts: the command line, the stored
// settings kept in the browser's IndexedDB, the optional settings file served beside the page,
// and the driver function for scripts.
(function () {
  var dataDir = '/data';
  var params = new URLSearchParams(window.location.search);
  // The canvas fills the tab; the game keeps to its phone-shaped column inside it.
  var width = Math.max(1, Math.floor(window.innerWidth));
  var height = Math.max(1, Math.floor(window.innerHeight));
  Module['arguments'] = ['--data-dir', dataDir, '--config', '/config.json', '--size', width + 'x' + height]
      .concat(params.getAll('arg'));

  var syncing = false;
  var again = false;
  var idleWaiters = [];
  // IndexedDB writes the whole changed file in one transaction: a tab closed during a copy keeps the
  // previous copy whole, so at most the change being copied is lost. A change saved while a copy
  // runs gets a copy of its own right after it.
  Module['cooravelSyncStorage'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('cooravel: the stored settings could not be copied to the browser: ' + error);
      if (again) {
        again = false;
        Module['cooravelSyncStorage']();
        return;
      }
      var waiters = idleWaiters;
      idleWaiters = [];
      waiters.forEach(function (resolve) { resolve(); });
    });
  };
  // Resolves once every save so far has reached IndexedDB.
  Module['cooravelStorageIdle'] = function () {
    if (!syncing) return Promise.resolve();
    return new Promise(function (resolve) { idleWaiters.push(resolve); });
  };

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('cooravel-storage');
    FS.syncfs(true, function (error) {
      if (error) console.error('cooravel: the stored settings could not be read from the browser: ' + error);
      removeRunDependency('cooravel-storage');
    });
    // Server addresses come from a settings file beside the page, when there is one. Never from the
    // address bar: a link could otherwise send the identity form to any server.
    addRunDependency('cooravel-config');
    fetch('cooravel-config.json').then(function (reply) {
      return reply.ok ? reply.text() : '{}';
    }).catch(function () {
      return '{}';
    }).then(function (text) {
      FS.writeFile('/config.json', text);
      removeRunDependency('cooravel-config');
    });
  }]);

  // One JSON request (a line, or an object) in, the reply line out: the desktop driver's operations.
  window.cooravelDriver = function (request) {
    var line = typeof request === 'string' ? request : JSON.stringify(request);
    return UTF8ToString(Module.ccall('cooravel_driver_line', 'number', ['string'], [line]));
  };
  window.cooravelStorageIdle = function () { return Module['cooravelStorageIdle'](); };
})();
