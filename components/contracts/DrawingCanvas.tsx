"use client";

import { forwardRef, useCallback, useEffect, useImperativeHandle, useRef } from "react";

export interface DrawingCanvasHandle {
  isEmpty: () => boolean;
  clear: () => void;
  toPng: () => Promise<Blob | null>;
}

export interface PenRules {
  colour: string;
  width: number;
  /** Filled before drawing (the dialog's white sheet); none leaves it transparent. */
  background?: string;
  /** A press without a move leaves a dot. */
  dotOnPress?: boolean;
  /**
   * "control": a curve from the previous point to the current one with their midpoint as control (the dialog);
   * "midpoints": after a straight start, curves from midpoint to midpoint with the last point as control (the public page).
   */
  smoothing?: "control" | "midpoints";
  /** Sized anew (and cleared) whenever its box changes size. */
  followResize?: boolean;
}

const HEIGHT = 200;

/** A hand-drawn signature: each move draws a quadratic curve through the midpoint of the last two points. */
export const DrawingCanvas = forwardRef<DrawingCanvasHandle, { pen: PenRules; label: string }>(function DrawingCanvas({ pen, label }, ref) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const drawn = useRef(false);
  const last = useRef<{ x: number; y: number } | null>(null);
  const points = useRef<Array<{ x: number; y: number }>>([]);
  const drawing = useRef(false);

  const setup = useCallback(() => {
    const canvas = canvasRef.current;
    if (!canvas) return;
    const ratio = typeof window !== "undefined" ? window.devicePixelRatio || 1 : 1;
    const cssWidth = canvas.clientWidth || 600;
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(HEIGHT * ratio);
    const ctx = canvas.getContext("2d");
    if (!ctx) return;
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    if (pen.background) {
      ctx.fillStyle = pen.background;
      ctx.fillRect(0, 0, cssWidth, HEIGHT);
    } else {
      ctx.clearRect(0, 0, cssWidth, HEIGHT);
    }
    ctx.strokeStyle = pen.colour;
    ctx.fillStyle = pen.colour;
    ctx.lineWidth = pen.width;
    ctx.lineCap = "round";
    ctx.lineJoin = "round";
    drawn.current = false;
    last.current = null;
    points.current = [];
  }, [pen.background, pen.colour, pen.width]);

  useEffect(() => setup(), [setup]);

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!pen.followResize || !canvas || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setup());
    observer.observe(canvas);
    return () => observer.disconnect();
  }, [pen.followResize, setup]);

  useImperativeHandle(
    ref,
    () => ({
      isEmpty: () => !drawn.current,
      clear: setup,
      toPng: () =>
        new Promise<Blob | null>((resolve) => {
          const canvas = canvasRef.current;
          if (!canvas) return resolve(null);
          try {
            canvas.toBlob((blob) => resolve(blob), "image/png");
          } catch {
            resolve(null);
          }
        }),
    }),
    [setup],
  );

  const point = (event: React.PointerEvent<HTMLCanvasElement>) => {
    const rect = event.currentTarget.getBoundingClientRect();
    return { x: event.clientX - rect.left, y: event.clientY - rect.top };
  };

  const onDown = (event: React.PointerEvent<HTMLCanvasElement>) => {
    event.preventDefault();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    drawing.current = true;
    const p = point(event);
    last.current = p;
    points.current = [p];
    const ctx = canvasRef.current?.getContext("2d");
    if (pen.dotOnPress && ctx) {
      ctx.beginPath();
      ctx.arc(p.x, p.y, pen.width / 2, 0, Math.PI * 2);
      ctx.fill();
      drawn.current = true;
    }
  };

  const onMove = (event: React.PointerEvent<HTMLCanvasElement>) => {
    if (!drawing.current || !last.current) return;
    const ctx = canvasRef.current?.getContext("2d");
    if (!ctx) return;
    const p = point(event);
    const from = last.current;
    const mid = (a: { x: number; y: number }, b: { x: number; y: number }) => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
    points.current.push(p);
    ctx.beginPath();
    if (pen.smoothing === "midpoints") {
      const pts = points.current;
      if (pts.length < 3) {
        ctx.moveTo(pts[0].x, pts[0].y);
        ctx.lineTo(p.x, p.y);
      } else {
        const start = mid(pts[pts.length - 3], pts[pts.length - 2]);
        const end = mid(pts[pts.length - 2], p);
        ctx.moveTo(start.x, start.y);
        ctx.quadraticCurveTo(pts[pts.length - 2].x, pts[pts.length - 2].y, end.x, end.y);
      }
    } else {
      const control = mid(from, p);
      ctx.moveTo(from.x, from.y);
      ctx.quadraticCurveTo(control.x, control.y, p.x, p.y);
    }
    ctx.stroke();
    last.current = p;
    drawn.current = true;
  };

  const onUp = () => {
    drawing.current = false;
    last.current = null;
  };

  return (
    <canvas
      ref={canvasRef}
      aria-label={label}
      className="block h-[200px] w-full touch-none rounded-md border border-slate-300 bg-white"
      onPointerDown={onDown}
      onPointerMove={onMove}
      onPointerUp={onUp}
      onPointerLeave={onUp}
      onPointerCancel={onUp}
    />
  );
});
