"use client";

import { forwardRef, useEffect, useImperativeHandle, useRef } from "react";
import type SignaturePadType from "signature_pad";

export interface SignaturePadHandle {
  isEmpty: () => boolean;
  clear: () => void;
  toPng: () => Promise<Blob | null>;
}

/** The settings page's pad: signature_pad on a transparent canvas at the device pixel ratio. */
export const SignaturePad = forwardRef<SignaturePadHandle>(function SignaturePad(_, ref) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const pad = useRef<SignaturePadType | null>(null);

  useEffect(() => {
    let cancelled = false;
    // Loaded on first use so that no other page carries it.
    void import("signature_pad").then(({ default: SignaturePadClass }) => {
      const canvas = canvasRef.current;
      if (cancelled || !canvas) return;
      const ratio = Math.max(window.devicePixelRatio || 1, 1);
      canvas.width = (canvas.offsetWidth || 500) * ratio;
      canvas.height = (canvas.offsetHeight || 180) * ratio;
      canvas.getContext("2d")?.scale(ratio, ratio);
      pad.current = new SignaturePadClass(canvas, {
        backgroundColor: "rgba(0,0,0,0)",
        penColor: "rgb(0, 0, 100)",
        minWidth: 1.2,
        maxWidth: 2.5,
      });
    });
    return () => {
      cancelled = true;
      pad.current?.off();
      pad.current = null;
    };
  }, []);

  useImperativeHandle(ref, () => ({
    isEmpty: () => !pad.current || pad.current.isEmpty(),
    clear: () => pad.current?.clear(),
    toPng: () =>
      new Promise<Blob | null>((resolve) => {
        const canvas = canvasRef.current;
        if (!canvas) return resolve(null);
        canvas.toBlob((blob) => resolve(blob), "image/png");
      }),
  }));

  return <canvas ref={canvasRef} aria-label="Zonă de desen semnătură" className="block h-[180px] w-full touch-none rounded-md border border-slate-300 bg-white" />;
});
