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
    // Server addresses come from a settings file beside the page, when there is one; those it does not
    // name (and all of them without one) are the page's own origin, where scripts/serve-web.sh serves
    // the services. Never from the address bar: a link could otherwise send the identity form to any server.
    addRunDependency('cooravel-config');
    fetch('cooravel-config.json', {cache: 'no-cache'}).then(function (reply) {
      return reply.ok ? reply.text() : '{}';
    }).catch(function () {
      return '{}';
    }).then(function (text) {
      FS.writeFile('/config.json', withOwnOrigin(text));
      removeRunDependency('cooravel-config');
    });
    }]);

  // The settings text with the page's own origin for every server it leaves out. A text that is not a
  // JSON object is passed on as it is, for the game to refuse with its reason. Plain http is the
  // page's origin only on this machine (the game refuses it elsewhere for the identity number).
  function withOwnOrigin(text) {
    var origin = window.location.origin;
    var local = /^http:\/\/(127\.\d+\.\d+\.\d+|localhost|\[::1\])(:\d+)?$/.test(origin);
    if (!/^https:/.test(origin) && !local) return text;
    var settings;
    try {
      settings = JSON.parse(text);
    } catch (e) {
      return text;
    }
    if (settings === null || typeof settings !== 'object' || Array.isArray(settings)) return text;
    ['identity_server', 'record_server', 'time_server', 'switch_server'].forEach(function (key) {
      if (!(key in settings)) settings[key] = origin;
    });
    return JSON.stringify(settings);
  }

  // Offline play: a worker keeps this build's files (web/offline_worker.js). Pages opened from a
  // file or a plain-http address of another machine cannot have one; the game runs without.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('offline_worker.js').catch(function (e) {
        console.warn('cooravel: no offline copy: ' + e);
      });
    });
  }

  // A file the game offers the player (the share photo): shared through the browser's share sheet
  // where it has one for files, else saved as a download.
  Module['offerFile'] = function (path, name, type, text) {
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      console.error('cooravel: cannot offer ' + path + ': ' + e);
      return;
    }
    var file = new File([bytes], name, {type: type});
    window.cooravelOfferedFile = {name: name, size: bytes.length, type: type};
    var offer = document.createElement('div');
    offer.className = 'cover';
    offer.id = 'offer';
    offer.style.background = 'rgba(0, 0, 0, 0.6)';
    var picture = document.createElement('img');
    picture.src = URL.createObjectURL(file);
    picture.style.cssText = 'max-width: 80vw; max-height: 55vh; border-radius: 8px';
    offer.appendChild(picture);
    var buttons = document.createElement('div');
    var button = function (label, act) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.style.margin = '24px 8px 0';
      b.addEventListener('click', act);
      buttons.appendChild(b);
      return b;
    };
    var close = function () { URL.revokeObjectURL(picture.src); offer.remove(); };
    if (navigator.canShare && navigator.canShare({files: [file]})) {
      button('分享', function () {
        navigator.share({files: [file], text: text}).then(close, function () {});
      });
    }
    var save = button('保存图片', function () {
      var link = document.createElement('a');
      link.href = picture.src;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
    });
    save.id = 'offer-save';
    button('关闭', close);
    offer.appendChild(buttons);
    document.body.appendChild(offer);
  };

  // One JSON request (a line, or an object) in, the reply line out: the desktop driver's operations.
  window.cooravelDriver = function (request) {
    var line = typeof request === 'string' ? request : JSON.stringify(request);
    return UTF8ToString(Module.ccall('cooravel_driver_line', 'number', ['string'], [line]));
  };
  window.cooravelStorageIdle = function () { return Module['cooravelStorageIdle'](); };
})();
