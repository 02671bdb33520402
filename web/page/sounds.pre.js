// The sounds travel as Ogg Vorbis (a tenth of their WAV size) and the browser decodes them;
// the game then finds them as the WAV files it reads on every platform.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  addRunDependency('sounds');
  var done = function () { removeRunDependency('sounds'); };
  var Decoder = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  if (!Decoder) { console.warn('no Web Audio: the game plays silently'); done(); return; }
  var rate = 44100;
  // Other work gets the main thread between slices of a few milliseconds, so that turning a
  // minute of music into samples blocks no tap and no frame.
  var yieldNow = function () {
    return new Promise(function (resolve) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function () { channel.port1.close(); resolve(); };
      channel.port2.postMessage(0);
    });
  };
  var SliceMs = 8;
  var wav = function (buffer) {
    var channels = buffer.numberOfChannels, frames = buffer.length;
    var bytes = new ArrayBuffer(44 + frames * channels * 2), view = new DataView(bytes);
    var text = function (at, s) { for (var i = 0; i < s.length; i++) view.setUint8(at + i, s.charCodeAt(i)); };
    text(0, 'RIFF'); view.setUint32(4, 36 + frames * channels * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, channels, true);
    view.setUint32(24, buffer.sampleRate, true); view.setUint32(28, buffer.sampleRate * channels * 2, true);
    view.setUint16(32, channels * 2, true); view.setUint16(34, 16, true);
    text(36, 'data'); view.setUint32(40, frames * channels * 2, true);
    var data = [];
    for (var c = 0; c < channels; c++) data.push(buffer.getChannelData(c));
    var samples = new Int16Array(bytes, 44), f = 0;
    var slice = function () {
      var until = performance.now() + SliceMs;
      for (; f < frames && (f & 4095 || performance.now() < until); f++) {
        for (var k = 0; k < channels; k++) {
          var s = Math.max(-1, Math.min(1, data[k][f]));
          samples[f * channels + k] = Math.round(s * 32767);
        }
      }
      return f < frames ? yieldNow().then(slice) : new Uint8Array(bytes);
    };
    return slice();
  };
  var one = function (name, file) {
    return fetch(file)
      .then(function (r) { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
      .then(function (data) { return new Decoder(1, 1, rate).decodeAudioData(data); })
      .then(wav)
      .then(function (bytes) {
        FS.writeFile('/assets/sounds/' + name + '.wav', bytes);
        if (Module['onSoundLoaded']) Module['onSoundLoaded'](name);
      })
      .catch(function (e) { console.warn('sound ' + name + ' not loaded: ' + e); });
  };
  FS.mkdirTree('/assets/sounds');
  // The page names this build's sound files.
  var files = Module['soundFiles'] || {};
  Promise.all(Object.keys(files).map(function (name) { return one(name, files[name]); })).then(done);
});
