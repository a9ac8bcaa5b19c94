// Reads the PNG files the browser's screenshots and the native game's
// --screenshot write (8-bit RGB or RGBA, not interlaced) into RGBA pixels,
// and the measures the test judges a screen by.
import zlib from 'node:zlib';

export function decodePng(buffer) {
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (!buffer.subarray(0, 8).equals(signature)) throw new Error('not a PNG file');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = colour === 6 ? 4 : colour === 2 ? 3 : 0;
      if (depth !== 8 || !channels || interlace) throw new Error(`unsupported PNG (depth ${depth}, colour ${colour})`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? line[i - channels] : 0, up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      pixels[o] = line[x * channels];
      pixels[o + 1] = line[x * channels + 1];
      pixels[o + 2] = line[x * channels + 2];
      pixels[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

export function pixel(image, x, y) {
  const o = (Math.round(y) * image.width + Math.round(x)) * 4;
  return [image.pixels[o], image.pixels[o + 1], image.pixels[o + 2]];
}

// How much a picture varies: the number of distinct colours (of a sample
// grid) and the standard deviation of its brightness. A blank or one-colour
// screen has a handful of colours and almost none.
export function variety(image) {
  const colours = new Set();
  let sum = 0, squares = 0, n = 0;
  for (let y = 0; y < image.height; y += 4)
    for (let x = 0; x < image.width; x += 4) {
      const [r, g, b] = pixel(image, x, y);
      colours.add((r << 16) | (g << 8) | b);
      const v = (r + g + b) / 3;
      sum += v;
      squares += v * v;
      n++;
    }
  const mean = sum / n;
  return { colours: colours.size, deviation: Math.sqrt(Math.max(0, squares / n - mean * mean)) };
}

// The mean difference (0..255) between two pictures of the same screen,
// compared as grids of block averages, so that a pixel's worth of
// filtering, a glyph's antialiasing or a moving sparkle counts for little
// while another screen, or a missing picture, counts for much.
export function blockDifference(a, b, blocks = 24) {
  const average = (image, bx, by) => {
    const x0 = Math.floor(bx * image.width / blocks), x1 = Math.floor((bx + 1) * image.width / blocks);
    const y0 = Math.floor(by * image.height / blocks), y1 = Math.floor((by + 1) * image.height / blocks);
    const s = [0, 0, 0];
    let n = 0;
    for (let y = y0; y < y1; y += 2)
      for (let x = x0; x < x1; x += 2) {
        const p = pixel(image, x, y);
        s[0] += p[0]; s[1] += p[1]; s[2] += p[2];
        n++;
      }
    return s.map((v) => v / Math.max(1, n));
  };
  let total = 0;
  for (let by = 0; by < blocks; by++)
    for (let bx = 0; bx < blocks; bx++) {
      const p = average(a, bx, by), q = average(b, bx, by);
      total += (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2])) / 3;
    }
  return total / (blocks * blocks);
}

// The mean difference (0..255) of two pictures inside a box [x0, y0, x1, y1].
export function regionDifference(a, b, [x0, y0, x1, y1]) {
  let total = 0, n = 0;
  for (let y = Math.max(0, y0); y < Math.min(a.height, b.height, y1); y++)
    for (let x = Math.max(0, x0); x < Math.min(a.width, b.width, x1); x++) {
      const p = pixel(a, x, y), q = pixel(b, x, y);
      total += (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2])) / 3;
      n++;
    }
  return n ? total / n : 0;
}
