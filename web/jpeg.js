// An opaque picture as a JPEG: the generator's skies and hills are soft gradients, which a PNG
// keeps exactly at several times the bytes. libjpeg-turbo's own cjpeg encodes and djpeg reads the
// result back, so the quality is measured on what the browser will decode. A picture with any
// transparency stays a PNG (JPEG has no alpha).
'use strict';
const { execFileSync } = require('child_process');
const { rgbaOf } = require('./png.js');

function ppm(width, height, rgb) {
  return Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`, 'latin1'), rgb]);
}

// The pixels of a binary PPM as RGB bytes.
function ppmPixels(bytes) {
  const head = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.toString('latin1', 0, 64));
  if (!head) throw new Error('djpeg did not write a PPM');
  return { width: Number(head[1]), height: Number(head[2]), rgb: bytes.subarray(head[0].length) };
}

/// The picture as a JPEG at `quality` (cjpeg's scale, 1-100), with the PSNR in dB it keeps over
/// its RGB channels; null when the picture cannot be read or is not fully opaque.
function asJpeg(png, { quality }) {
  const picture = rgbaOf(png);
  if (!picture) return null;
  const { width, height, rgba } = picture;
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) {
    if (rgba[i * 4 + 3] !== 255) return null;
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  const jpeg = execFileSync('cjpeg', ['-quality', String(quality), '-optimize', '-progressive'],
                            { input: ppm(width, height, rgb), maxBuffer: 1 << 28 });
  const back = ppmPixels(execFileSync('djpeg', ['-pnm'], { input: jpeg, maxBuffer: 1 << 28 }));
  if (back.width !== width || back.height !== height) throw new Error('djpeg read another size back');
  let squared = 0;
  for (let i = 0; i < rgb.length; i++) squared += (rgb[i] - back.rgb[i]) ** 2;
  const mse = squared / rgb.length;
  return { jpeg, psnr: mse > 0 ? 10 * Math.log10((255 * 255) / mse) : Infinity };
}

module.exports = { asJpeg };
