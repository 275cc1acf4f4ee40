/** Below this size a photo goes up as it is. */
export const SCALE_THRESHOLD_BYTES = 512_000;
export const MAX_SIDE_PX = 2000;
export const JPEG_QUALITY = 0.85;

export interface DecodedImage {
  width: number;
  height: number;
}

/** How the page decodes and encodes: the real canvas in the page, fakes in tests. */
export interface ImageCodec<I extends DecodedImage = DecodedImage> {
  decode: (file: File) => Promise<I>;
  /** Draws the image at the size and encodes it as JPEG; null when encoding fails. */
  encode: (image: I, width: number, height: number, quality: number) => Promise<Blob | null>;
}

/** The size an image is drawn at: its larger side at most 2,000 px, rounded to whole pixels. */
export function scaledSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, MAX_SIDE_PX / Math.max(width, height));
  return { width: Math.round(width * scale), height: Math.round(height * scale) };
}

export function jpegName(name: string): string {
  const dot = name.lastIndexOf(".");
  return `${dot > 0 ? name.slice(0, dot) : name}.jpg`;
}

/**
 * A receipt photo shrunk for upload: a large image becomes a JPEG of at most 2,000 px a side
 * when that is smaller; anything else, or any failure, keeps the chosen file.
 */
export async function scaleReceiptPhoto<I extends DecodedImage>(file: File, codec: ImageCodec<I>): Promise<File> {
  if (!file.type.startsWith("image/") || file.size < SCALE_THRESHOLD_BYTES) return file;
  try {
    const image = await codec.decode(file);
    const size = scaledSize(image.width, image.height);
    const blob = await codec.encode(image, size.width, size.height, JPEG_QUALITY);
    if (!blob || blob.size >= file.size) return file;
    return new File([blob], jpegName(file.name), { type: "image/jpeg" });
  } catch {
    return file;
  }
}
