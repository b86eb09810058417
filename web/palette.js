// A picture told in at most 256 colours: one byte a pixel instead of four, so the page's copy of
// a soft gradient or a shaded flag deflates to a third or less. The colours are chosen for the
// picture (median cut, then refined), and the error of each pixel is spread to its neighbours
// (Floyd-Steinberg, damped) so gradients do not band. Colours are compared with
// their alpha applied, the way they end up on the screen: an almost transparent pixel may drift
// in hue, a solid one may not. A picture that would come out further from its original than
// the caller allows is not quantised at all.
'use strict';
const { rgbaOf, chunksOf, chunk, packedImageData, kSignature } = require('./png.js');

const kChannels = 4;
// How much of each pixel's error its neighbours take. The whole of it (the textbook figure)
// leaves a fine grain that deflate cannot pack, half again as many bytes for a shaded flag; a
// third of it already hides the bands of a 256-colour highlight at three times the size.
const kDiffusion = 0.3;

// The picture's colours with alpha applied (premultiplied), each with how many pixels have it.
// Fully transparent pixels are left out: they get a palette entry of their own.
function histogram(rgba) {
  const counts = new Map();
  let transparent = 0;
  for (let i = 0; i < rgba.length; i += 4) {
    if (rgba[i + 3] === 0) {
      transparent++;
      continue;
    }
    const key = rgba.readUInt32BE(i);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const colours = new Float64Array(counts.size * kChannels);
  const weights = new Float64Array(counts.size);
  let n = 0;
  for (const [key, count] of counts) {
    const a = key & 0xff;
    colours[n * 4] = ((key >>> 24) * a) / 255;
    colours[n * 4 + 1] = (((key >>> 16) & 0xff) * a) / 255;
    colours[n * 4 + 2] = (((key >>> 8) & 0xff) * a) / 255;
    colours[n * 4 + 3] = a;
    weights[n++] = count;
  }
  return { colours, weights, size: n, transparent };
}

// Splits the colours into `room` boxes, each time the heaviest box along its widest channel at
// its weighted median; the palette is each box's weighted mean.
function medianCut(colours, weights, size, room) {
  const boxOf = (items) => {
    let weight = 0, widest = 0, range = -1;
    for (let c = 0; c < kChannels; c++) {
      let lo = Infinity, hi = -Infinity;
      for (const i of items) {
        lo = Math.min(lo, colours[i * 4 + c]);
        hi = Math.max(hi, colours[i * 4 + c]);
      }
      if (hi - lo > range) {
        range = hi - lo;
        widest = c;
      }
    }
    for (const i of items) weight += weights[i];
    return { items, weight, widest, score: range > 0 ? weight * range : -1 };
  };
  const boxes = [boxOf(Array.from({ length: size }, (_, i) => i))];
  while (boxes.length < room) {
    let pick = 0;
    for (let b = 1; b < boxes.length; b++) if (boxes[b].score > boxes[pick].score) pick = b;
    const box = boxes[pick];
    if (box.score < 0) break;  // every box is one colour
    const c = box.widest;
    box.items.sort((p, q) => colours[p * 4 + c] - colours[q * 4 + c]);
    let half = 0, cut = 0;
    while (cut < box.items.length - 1 && half + weights[box.items[cut]] <= box.weight / 2) half += weights[box.items[cut++]];
    cut = Math.min(Math.max(cut, 1), box.items.length - 1);
    boxes.splice(pick, 1, boxOf(box.items.slice(0, cut)), boxOf(box.items.slice(cut)));
  }
  const palette = new Float64Array(boxes.length * kChannels);
  boxes.forEach((box, b) => {
    for (const i of box.items)
      for (let c = 0; c < kChannels; c++) palette[b * 4 + c] += (colours[i * 4 + c] * weights[i]) / box.weight;
  });
  return palette;
}

function nearest(palette, v0, v1, v2, v3) {
  let best = 0, bestDistance = Infinity;
  for (let k = 0; k < palette.length; k += 4) {
    const d0 = palette[k] - v0, d1 = palette[k + 1] - v1, d2 = palette[k + 2] - v2, d3 = palette[k + 3] - v3;
    const d = d0 * d0 + d1 * d1 + d2 * d2 + d3 * d3;
    if (d < bestDistance) {
      bestDistance = d;
      best = k >> 2;
    }
  }
  return best;
}

// A few rounds of moving each entry to the mean of the colours nearest to it.
function refined(palette, colours, weights, size, rounds) {
  const entries = palette.length / kChannels;
  for (let round = 0; round < rounds; round++) {
    const sums = new Float64Array(palette.length), totals = new Float64Array(entries);
    for (let i = 0; i < size; i++) {
      const k = nearest(palette, colours[i * 4], colours[i * 4 + 1], colours[i * 4 + 2], colours[i * 4 + 3]);
      for (let c = 0; c < kChannels; c++) sums[k * 4 + c] += colours[i * 4 + c] * weights[i];
      totals[k] += weights[i];
    }
    for (let k = 0; k < entries; k++)
      if (totals[k] > 0) for (let c = 0; c < kChannels; c++) palette[k * 4 + c] = sums[k * 4 + c] / totals[k];
  }
  return palette;
}

// Premultiplied entries as the bytes a PNG palette holds (straight colour, alpha apart).
function entryBytes(palette) {
  const out = [];
  for (let k = 0; k < palette.length; k += 4) {
    const a = Math.round(Math.min(255, Math.max(1, palette[k + 3])));
    const straight = (v) => Math.round(Math.min(255, Math.max(0, (v * 255) / a)));
    out.push([straight(palette[k]), straight(palette[k + 1]), straight(palette[k + 2]), a]);
  }
  return out;
}

// Each pixel's entry, part of its error carried on to the pixels right and below it (serpentine
// rows, so the error does not always lean one way). The nearest entry is remembered per coarse
// colour.
function dithered(rgba, width, height, entries, transparentIndex) {
  const palette = new Float64Array(entries.length * kChannels);
  entries.forEach(([r, g, b, a], k) => palette.set([(r * a) / 255, (g * a) / 255, (b * a) / 255, a], k * 4));
  const memo = new Int16Array(1 << 24).fill(-1);
  const index = Buffer.alloc(width * height);
  let error = new Float64Array((width + 2) * kChannels), below = new Float64Array((width + 2) * kChannels);
  let squared = 0, counted = 0;
  for (let y = 0; y < height; y++) {
    const leftward = y % 2 === 1;
    for (let step = 0; step < width; step++) {
      const x = leftward ? width - 1 - step : step;
      const i = y * width + x, at = i * 4, e = (x + 1) * 4;
      const a = rgba[at + 3];
      if (a === 0) {
        index[i] = transparentIndex;
        continue;
      }
      const want = [(rgba[at] * a) / 255, (rgba[at + 1] * a) / 255, (rgba[at + 2] * a) / 255, a];
      const v = want.map((w, c) => Math.min(255, Math.max(0, w + error[e + c])));
      for (let c = 0; c < 3; c++) v[c] = Math.min(v[c], v[3]);  // no colour brighter than its alpha allows
      const key = ((v[0] >> 2) << 18) | ((v[1] >> 2) << 12) | ((v[2] >> 2) << 6) | (v[3] >> 2);
      let k = memo[key];
      if (k < 0) k = memo[key] = nearest(palette, v[0], v[1], v[2], v[3]);
      index[i] = k;
      const dir = leftward ? -1 : 1;
      for (let c = 0; c < kChannels; c++) {
        const got = palette[k * 4 + c];
        const diff = (v[c] - got) * kDiffusion;
        squared += (want[c] - got) ** 2;
        error[e + dir * 4 + c] += (diff * 7) / 16;
        below[e - dir * 4 + c] += (diff * 3) / 16;
        below[e + c] += (diff * 5) / 16;
        below[e + dir * 4 + c] += diff / 16;
      }
      counted++;
    }
    [error, below] = [below, error];
    below.fill(0);
  }
  const mse = counted ? squared / (counted * kChannels) : 0;
  return { index, psnr: mse > 0 ? 10 * Math.log10((255 * 255) / mse) : Infinity };
}

/// The PNG in at most 256 colours, with the quality reached (PSNR in dB over the pixels that
/// are not fully transparent, colours premultiplied by alpha); null when the picture cannot be
/// read, already has a palette, or would come out below minPsnr.
function quantise(png, { minPsnr }) {
  const chunks = chunksOf(png);
  const picture = rgbaOf(png);
  if (!picture || chunks[0].data[9] === 3) return null;
  const { width, height, rgba } = picture;
  const { colours, weights, size, transparent } = histogram(rgba);
  const room = 256 - (transparent > 0 ? 1 : 0);
  let palette = medianCut(colours, weights, size, room);
  if (size > room) palette = refined(palette, colours, weights, size, 3);
  const entries = entryBytes(palette);
  if (transparent > 0) entries.push([0, 0, 0, 0]);
  // The translucent entries first, so the alpha table ends at the last of them.
  const order = entries.map((e, k) => k).sort((p, q) => entries[p][3] - entries[q][3]);
  const sorted = order.map((k) => entries[k]);
  const { index, psnr } = dithered(rgba, width, height, sorted, 0);
  if (psnr < minPsnr) return null;

  const header = Buffer.from(chunks[0].data);
  header[8] = 8;
  header[9] = 3;
  const opaqueFrom = sorted.findIndex((e) => e[3] === 255);
  const alphaCount = opaqueFrom < 0 ? sorted.length : opaqueFrom;
  const parts = [kSignature, chunk('IHDR', header), chunk('PLTE', Buffer.from(sorted.flatMap((e) => e.slice(0, 3))))];
  if (alphaCount > 0) parts.push(chunk('tRNS', Buffer.from(sorted.slice(0, alphaCount).map((e) => e[3]))));
  parts.push(chunk('IDAT', packedImageData(index, width, height, 1)), chunk('IEND', Buffer.alloc(0)));
  return { png: Buffer.concat(parts), psnr };
}

module.exports = { quantise };
