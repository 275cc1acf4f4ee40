"use client";

import { useEffect, useState } from "react";

/** The link as a PNG (240 px unless told); the QR library loads only here, on first use. */
export function usePortalQr(link: string | null, width = 240): string | null {
  const [dataUrl, setDataUrl] = useState<string | null>(null);
  useEffect(() => {
    setDataUrl(null);
    if (!link) return;
    let live = true;
    void import("qrcode")
      .then((qr) => qr.toDataURL(link, { type: "image/png", width, margin: 1 }))
      .then((url) => live && setDataUrl(url))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [link, width]);
  return dataUrl;
}

/** A data URL's bytes, to save a made image as a file. */
export function dataUrlBlob(dataUrl: string): Blob {
  const [head, body] = dataUrl.split(",", 2);
  const bytes = Uint8Array.from(atob(body ?? ""), (c) => c.charCodeAt(0));
  return new Blob([bytes], { type: /data:([^;]+)/.exec(head)?.[1] ?? "image/png" });
}
