/**
 * What the X server shows: a grab of the test display's screen (xwd), with the toolkit's popups
 * and everything else the program draws, as a person in front of it sees it. Held against the
 * page's own screenshot (WebDriver's, which holds the page alone), it shows what the toolkit drew
 * over the page.
 */
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { PNG } from "pngjs";

const XWD = "/usr/bin/xwd";

/** Whether this machine can grab the screen. */
export const canGrabScreen = existsSync(XWD);

export interface Area {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** An image as rows of red, green, blue and alpha bytes. */
export interface Picture {
  width: number;
  height: number;
  data: Buffer;
}

export function grabScreen(display: string): Promise<Picture> {
  return new Promise((resolve, reject) => {
    execFile(XWD, ["-root", "-silent", "-display", display], { encoding: "buffer", maxBuffer: 64 * 1024 * 1024, timeout: 20_000 }, (error, out) => {
      if (error) reject(error);
      else {
        try {
          resolve(readXwd(out));
        } catch (failure) {
          reject(failure);
        }
      }
    });
  });
}

// The dump of a TrueColor screen in ZPixmap form, as Xvfb at depth 24 gives it.
function readXwd(dump: Buffer): Picture {
  const field = (i: number) => dump.readUInt32BE(i * 4);
  const [headerSize, format, width, height, byteOrder, bitsPerPixel, bytesPerLine] = [field(0), field(2), field(4), field(5), field(7), field(11), field(12)];
  const [redMask, greenMask, blueMask, colours] = [field(14), field(15), field(16), field(19)];
  if (format !== 2 || (bitsPerPixel !== 32 && bitsPerPixel !== 24)) throw new Error(`an xwd dump of format ${format} at ${bitsPerPixel} bits per pixel`);
  const bytes = bitsPerPixel / 8;
  const start = headerSize + colours * 12;
  const shift = (mask: number) => Math.log2(mask & -mask);
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = start + y * bytesPerLine + x * bytes;
      const value = byteOrder === 0 ? dump.readUIntLE(at, bytes) : dump.readUIntBE(at, bytes);
      const to = (y * width + x) * 4;
      data[to] = (value & redMask) >>> shift(redMask);
      data[to + 1] = (value & greenMask) >>> shift(greenMask);
      data[to + 2] = (value & blueMask) >>> shift(blueMask);
      data[to + 3] = 255;
    }
  }
  return { width, height, data };
}

/** The page's own screenshot, as WebDriver gives it (a PNG in base64). */
export function readScreenshot(base64: string): Picture {
  const png = PNG.sync.read(Buffer.from(base64, "base64"));
  return { width: png.width, height: png.height, data: png.data };
}

/** A part of a picture as a PNG file, to look at when a test fails. */
export function pngOf(picture: Picture, area: Area = { x: 0, y: 0, width: picture.width, height: picture.height }): Buffer {
  const png = new PNG({ width: area.width, height: area.height });
  for (let y = 0; y < area.height; y++) {
    const from = ((area.y + y) * picture.width + area.x) * 4;
    picture.data.copy(png.data, y * area.width * 4, from, from + area.width * 4);
  }
  return PNG.sync.write(png);
}

/**
 * How many points of `area` (in the page's coordinates) the screen shows otherwise than the page
 * draws them; the page lies at `offset` on the screen. Colours a few steps apart count as the same.
 */
export function pointsDrawnOver(screen: Picture, page: Picture, offset: { x: number; y: number }, area: Area): number {
  let differing = 0;
  const left = Math.max(0, area.x);
  const top = Math.max(0, area.y);
  const right = Math.min(page.width, area.x + area.width, screen.width - offset.x);
  const bottom = Math.min(page.height, area.y + area.height, screen.height - offset.y);
  for (let y = top; y < bottom; y++) {
    for (let x = left; x < right; x++) {
      const a = (y * page.width + x) * 4;
      const b = ((y + offset.y) * screen.width + x + offset.x) * 4;
      if (Math.abs(page.data[a] - screen.data[b]) + Math.abs(page.data[a + 1] - screen.data[b + 1]) + Math.abs(page.data[a + 2] - screen.data[b + 2]) > 24) differing++;
    }
  }
  return differing;
}
