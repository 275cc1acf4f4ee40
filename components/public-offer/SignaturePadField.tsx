"use client";

import { useEffect, useImperativeHandle, useRef, type RefObject } from "react";
import type SignaturePad from "signature_pad";
import { canvasPixelSize } from "@/lib/offers/public-offer";

export interface SignaturePadHandle {
  isEmpty: () => boolean;
  clear: () => void;
  toPng: () => Promise<Blob | null>;
}

/** The drawing area: sharp on high-density screens, transparent, a dark blue pen. The library loads with it. */
export function SignaturePadField({ handle }: { handle: RefObject<SignaturePadHandle | null> }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const pad = useRef<SignaturePad | null>(null);

  useEffect(() => {
    let live = true;
    const element = canvas.current!;
    const size = () => {
      const rect = element.getBoundingClientRect();
      const px = canvasPixelSize(rect.width, rect.height, window.devicePixelRatio);
      element.width = px.width;
      element.height = px.height;
      element.getContext("2d")?.scale(px.ratio, px.ratio);
      pad.current?.clear();
    };
    void import("signature_pad").then(({ default: Pad }) => {
      if (!live) return;
      size();
      pad.current = new Pad(element, { backgroundColor: "rgba(0, 0, 0, 0)", penColor: "rgb(0, 0, 100)", minWidth: 1.2, maxWidth: 2.5 });
    });
    window.addEventListener("resize", size);
    return () => {
      live = false;
      window.removeEventListener("resize", size);
      pad.current?.off();
      pad.current = null;
    };
  }, []);

  useImperativeHandle(handle, () => ({
    isEmpty: () => !pad.current || pad.current.isEmpty(),
    clear: () => pad.current?.clear(),
    toPng: () => new Promise((resolve) => (canvas.current ? canvas.current.toBlob((b) => resolve(b), "image/png") : resolve(null))),
  }));

  return (
    <div className="relative">
      <span aria-hidden className="pointer-events-none absolute bottom-3 left-4 text-xs text-slate-400">
        Semnează aici
      </span>
      <canvas
        ref={canvas}
        aria-label="Semnează aici"
        data-testid="signature-canvas"
        className="relative block h-44 w-full touch-none rounded-lg border-2 border-dashed border-slate-300"
      />
    </div>
  );
}
