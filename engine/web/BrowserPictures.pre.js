// Picture files that the browser decodes for the WebGL painter (BrowserPicture.cpp): the file's
// bytes from the page's file system through createImageBitmap, so the pixels never enter the
// WebAssembly heap, whose memory never shrinks back from a peak. A few decode at once, as each
// bitmap holds its whole picture until it is on WebGL.
Module['browserPictures'] = (function () {
  var MostAtOnce = 4;
  var Decoding = 0, Decoded = 1, Failed = 2;
  var entries = {}, queued = [], running = 0, next = 1;

  var startQueued = function () {
    while (running < MostAtOnce && queued.length > 0) decode(queued.shift());
  };
  var decode = function (id) {
    var entry = entries[id];
    if (!entry) return;
    running++;
    var landed = function (bitmap) {
      running--;
      if (entries[id] === entry && bitmap) {
        entry.bitmap = bitmap;
        entry.state = Decoded;
      } else {
        if (bitmap) bitmap.close();
        entry.state = Failed;
      }
      startQueued();
    };
    var bytes;
    try {
      bytes = FS.readFile(entry.path);
    } catch (e) {
      landed(null);
      return;
    }
    // The bytes as the file holds them: straight alpha and no colour management, as the desktop
    // decodes them.
    createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
      .then(landed, function () { landed(null); });
  };

  return {
    decode: function (path) {
      var id = next++;
      entries[id] = { path: path, state: Decoding, bitmap: null };
      queued.push(id);
      startQueued();
      return id;
    },
    state: function (id) {
      return entries[id] ? entries[id].state : Failed;
    },
    // Into the texture bound to TEXTURE_2D, when the bitmap is of the size the file is listed at;
    // the bitmap is let go either way.
    upload: function (id, width, height) {
      var entry = entries[id], bitmap = entry && entry.bitmap;
      if (!bitmap) return 0;
      var fits = bitmap.width === width && bitmap.height === height;
      if (fits) {
        GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        GLctx.pixelStorei(GLctx.UNPACK_COLORSPACE_CONVERSION_WEBGL, GLctx.NONE);
        GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, bitmap);
      }
      bitmap.close();
      entry.bitmap = null;
      entry.state = fits ? Decoded : Failed;
      return fits ? 1 : 0;
    },
    forget: function (id) {
      var entry = entries[id];
      if (entry && entry.bitmap) entry.bitmap.close();
      delete entries[id];
    }
  };
})();
