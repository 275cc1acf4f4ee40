"use client";

import { useEffect, useState } from "react";

/** The link as a 240 px PNG; the QR library loads only here, on first use. */
export function usePortalQr(link: string | null): string | null {
  const [dataUrl, setDataUrl] = useState<string | null>(null);
  useEffect(() => {
    setDataUrl(null);
    if (!link) return;
    let live = true;
    void import("qrcode")
      .then((qr) => qr.toDataURL(link, { type: "image/png", width: 240, margin: 1 }))
      .then((url) => live && setDataUrl(url))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [link]);
  return dataUrl;
}
