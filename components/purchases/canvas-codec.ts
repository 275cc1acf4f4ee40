import type { ImageCodec } from "@/lib/purchases/photo-scaling";

/** The page's image codec: the browser decodes the photo and a canvas draws and encodes it. */
export const canvasCodec: ImageCodec<ImageBitmap> = {
  decode: (file) => createImageBitmap(file),
  encode: (image, width, height, quality) =>
    new Promise((resolve) => {
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext("2d");
      if (!context) {
        resolve(null);
        return;
      }
      context.drawImage(image, 0, 0, width, height);
      image.close();
      canvas.toBlob((blob) => resolve(blob), "image/jpeg", quality);
    }),
};
