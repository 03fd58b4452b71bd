// The page's side of the browser text entry (browser_text_entry.cpp): one real text box, kept
// over the focused input field and focused with it, so input methods, paste and a phone's
// on-screen keyboard work. What the box receives goes to the game as an edit of what the game last
// showed in it; the game's field stays the truth and its text comes back into the box.
mergeInto(LibraryManager.library, {
  $EngineTextElement: {
    box: null,
    shown: '',        // the text the game last put in the box (edits are measured from it)
    composing: false, // an input method is composing: nothing is sent until it commits
    focused: false,
    fields: [],       // window rectangles of the fields a touch may open the keyboard on

    // Window pixels (the canvas's drawable, origin top-left) to the page's CSS pixels, and back.
    toPage: function (x, y) {
      var canvas = Module['canvas'];
      var r = canvas.getBoundingClientRect();
      var sx = r.width / Math.max(1, canvas.width), sy = r.height / Math.max(1, canvas.height);
      return {x: r.left + x * sx, y: r.top + y * sy, sx: sx, sy: sy};
    },
    fromPage: function (x, y) {
      var canvas = Module['canvas'];
      var r = canvas.getBoundingClientRect();
      return {x: (x - r.left) * canvas.width / Math.max(1, r.width), y: (y - r.top) * canvas.height / Math.max(1, r.height)};
    },
    place: function (rect) {
      var p = EngineTextElement.toPage(rect[0], rect[1]);
      var s = EngineTextElement.box.style;
      s.left = p.x + 'px';
      s.top = p.y + 'px';
      s.width = Math.max(1, rect[2] * p.sx) + 'px';
      s.height = Math.max(1, rect[3] * p.sy) + 'px';
      s.display = 'block';
    },
    send: function () {
      var self = EngineTextElement;
      if (self.composing) return;
      var now = self.box.value;
      if (now === self.shown) return;
      var before = self.shown;
      self.shown = now;
      ccall('engine_text_element_input', null, ['string', 'string'], [before, now]);
    },
    create: function () {
      var self = EngineTextElement;
      if (self.box) return self.box;
      var box = document.createElement('input');
      box.type = 'text';
      box.setAttribute('autocomplete', 'off');
      box.setAttribute('autocapitalize', 'off');
      box.setAttribute('autocorrect', 'off');
      box.setAttribute('spellcheck', 'false');
      box.setAttribute('enterkeyhint', 'done');
      box.setAttribute('aria-label', 'text');
      // Seen through: the game draws the field and its caret. 16 px keeps phones from zooming in.
      box.style.cssText = 'position:fixed;display:none;box-sizing:border-box;margin:0;padding:0;border:0;' +
          'outline:none;background:transparent;color:transparent;caret-color:transparent;opacity:0;' +
          'font-size:16px;z-index:2';
      document.body.appendChild(box);
      box.addEventListener('compositionstart', function () { self.composing = true; });
      box.addEventListener('compositionend', function () { self.composing = false; self.send(); });
      box.addEventListener('input', function (e) { if (!e.isComposing) self.send(); });
      // The keys the game acts on in a field pass on to it (they end, submit or move the edit);
      // every other key is the box's own, as are all keys while an input method composes.
      var gameKeys = {Enter: true, Tab: true, Shift: true, Escape: true};
      var keep = function (e) {
        if (e.isComposing || e.keyCode === 229 || !gameKeys[e.key]) e.stopPropagation();
      };
      box.addEventListener('keydown', keep);
      box.addEventListener('keyup', keep);
      box.addEventListener('keypress', function (e) { e.stopPropagation(); });
      // A phone shows its keyboard only for a box focused during the touch itself: a touch that
      // ends on a field focuses the box at once, before the game (a frame later) focuses the field.
      Module['canvas'].addEventListener('touchend', function (e) {
        var t = e.changedTouches && e.changedTouches[0];
        if (!t) return;
        var at = self.fromPage(t.clientX, t.clientY);
        for (var i = 0; i < self.fields.length; i++) {
          var f = self.fields[i];
          if (at.x >= f[0] && at.x <= f[0] + f[2] && at.y >= f[1] && at.y <= f[1] + f[3]) {
            self.place(f);
            box.focus({preventScroll: true});
            return;
          }
        }
      }, {passive: true});
      self.box = box;
      return box;
    }
  },

  engine_text_element_sync__deps: ['$EngineTextElement'],
  engine_text_element_sync: function (focused, x, y, width, height, text, fields, count) {
    var self = EngineTextElement;
    var box = self.create();
    self.fields = [];
    for (var i = 0; i < count; i++) {
      var at = (fields >> 2) + i * 4;
      self.fields.push([HEAPF32[at], HEAPF32[at + 1], HEAPF32[at + 2], HEAPF32[at + 3]]);
    }
    if (!focused) {
      self.focused = false;
      self.composing = false;
      if (document.activeElement === box) box.blur();
      box.style.display = 'none';
      box.value = self.shown = '';
      return;
    }
    self.place([x, y, width, height]);
    // While an input method composes, the box keeps its composition; the game's text comes after.
    var value = UTF8ToString(text);
    if (!self.composing && box.value !== value) box.value = value;
    if (!self.composing) self.shown = value;
    if (!self.focused || document.activeElement !== box) box.focus({preventScroll: true});
    self.focused = true;
  }
});
