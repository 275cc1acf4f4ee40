import { describe, expect, it } from "vitest";
import { scaledSize, scaleReceiptPhoto, type ImageCodec } from "./photo-scaling";

function file(name: string, type: string, size: number): File {
  return new File([new Uint8Array(size)], name, { type });
}

/** A codec that "decodes" to the given size and encodes to a JPEG of `out` bytes. */
function codec(width: number, height: number, out: number | null, calls: unknown[] = []): ImageCodec {
  return {
    decode: async () => ({ width, height }),
    encode: async (_image, w, h, q) => {
      calls.push([w, h, q]);
      return out === null ? null : new Blob([new Uint8Array(out)], { type: "image/jpeg" });
    },
  };
}

describe("receipt photo scaling", () => {
  it("sends a 400 KB photo unchanged without decoding it", async () => {
    const photo = file("bon.jpg", "image/jpeg", 400_000);
    const calls: unknown[] = [];
    expect(await scaleReceiptPhoto(photo, codec(4000, 3000, 10, calls))).toBe(photo);
    expect(calls).toEqual([]);
  });

  it("turns a 3 MB photo of 4,000 × 3,000 into a 2,000 × 1,500 JPEG named after it", async () => {
    const calls: unknown[] = [];
    const out = await scaleReceiptPhoto(file("IMG_0001.HEIC.png", "image/png", 3_000_000), codec(4000, 3000, 400_000, calls));
    expect(calls).toEqual([[2000, 1500, 0.85]]);
    expect([out.name, out.type, out.size]).toEqual(["IMG_0001.HEIC.jpg", "image/jpeg", 400_000]);
  });

  it("keeps a 1,200 × 800 screenshot's size but re-encodes it when the JPEG is smaller", async () => {
    const calls: unknown[] = [];
    const out = await scaleReceiptPhoto(file("ecran.png", "image/png", 3_000_000), codec(1200, 800, 900_000, calls));
    expect(calls).toEqual([[1200, 800, 0.85]]);
    expect(out.name).toBe("ecran.jpg");
  });

  it("rounds a scaled side to whole pixels", () => {
    expect(scaledSize(3001, 4003)).toEqual({ width: 1499, height: 2000 });
    expect(scaledSize(2000, 1999)).toEqual({ width: 2000, height: 1999 });
  });

  it.each([
    ["a JPEG that is not smaller", file("a.jpg", "image/jpeg", 600_000), codec(4000, 3000, 600_000)],
    ["an encoding that fails", file("a.jpg", "image/jpeg", 600_000), codec(4000, 3000, null)],
    ["an undecodable file", file("a.jpg", "image/jpeg", 600_000), { decode: () => Promise.reject(new Error("bad")), encode: async () => null }],
    ["a non-image", file("a.pdf", "application/pdf", 3_000_000), codec(4000, 3000, 10)],
  ])("keeps the chosen file for %s", async (_what, photo, c) => {
    expect(await scaleReceiptPhoto(photo, c as ImageCodec)).toBe(photo);
  });
});
