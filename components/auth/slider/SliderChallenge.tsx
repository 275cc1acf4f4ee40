"use client";

import { useCallback, useEffect, useRef, useState, type PointerEvent } from "react";
import { Check, RefreshCw } from "lucide-react";
import { challengeApi, type SliderChallengeData } from "@/lib/api/challenge";
import {
  HANDLE_WIDTH,
  PLACEHOLDER_SIZE,
  RETRY_DELAY_MS,
  SOLVED_DELAY_MS,
  challengeX,
  dragProgress,
  handleOffset,
  pieceOffset,
  showsDragHint,
  type TrailPoint,
} from "./slider-geometry";

export interface SliderChallengeProps {
  onSolved: (challengePass: string) => void;
  onCancel?: () => void;
  subtitle?: string;
}

type Phase = "loading" | "ready" | "verifying" | "failed" | "solved" | "error";

/** The platform's own bot check: drag the piece into its slot. */
export function SliderChallenge({ onSolved, onCancel, subtitle }: SliderChallengeProps) {
  const [challenge, setChallenge] = useState<SliderChallengeData | null>(null);
  const [phase, setPhase] = useState<Phase>("loading");
  const [progress, setProgress] = useState(0);
  const [renderedWidth, setRenderedWidth] = useState(0);
  const pictureRef = useRef<HTMLDivElement>(null);
  const trackRef = useRef<HTMLDivElement>(null);
  const drag = useRef<{ start: number; trail: TrailPoint[] } | null>(null);
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);
  const mounted = useRef(true);
  const onSolvedRef = useRef(onSolved);
  onSolvedRef.current = onSolved;

  const later = (fn: () => void, ms: number) => {
    timers.current.push(setTimeout(() => mounted.current && fn(), ms));
  };

  const load = useCallback(async () => {
    setPhase("loading");
    setProgress(0);
    drag.current = null;
    try {
      const next = await challengeApi.create();
      if (!mounted.current) return;
      setChallenge(next);
      setPhase("ready");
    } catch {
      if (mounted.current) setPhase("error");
    }
  }, []);

  useEffect(() => {
    mounted.current = true;
    void load();
    return () => {
      mounted.current = false;
      timers.current.forEach(clearTimeout);
      timers.current = [];
    };
  }, [load]);

  useEffect(() => {
    const el = pictureRef.current;
    if (!el) return;
    const measure = () => setRenderedWidth(el.getBoundingClientRect().width);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const width = challenge?.width ?? PLACEHOLDER_SIZE.width;
  const height = challenge?.height ?? PLACEHOLDER_SIZE.height;
  const scale = renderedWidth > 0 ? renderedWidth / width : 0;
  const pieceOnScreen = (challenge?.piece_size ?? 0) * scale;
  const canDrag = phase === "ready" && challenge !== null;

  const progressAt = (clientX: number) => {
    const track = trackRef.current?.getBoundingClientRect();
    const picture = pictureRef.current?.getBoundingClientRect();
    return dragProgress(clientX, track?.left ?? 0, picture?.width ?? renderedWidth);
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (!canDrag) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    drag.current = { start: performance.now(), trail: [] };
    setProgress(progressAt(event.clientX));
  };

  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (!drag.current || !challenge) return;
    const p = progressAt(event.clientX);
    setProgress(p);
    drag.current.trail.push({
      x: challengeX(p, challenge.width, challenge.piece_size),
      t: Math.round(performance.now() - drag.current.start),
    });
  };

  const onPointerUp = async (event: PointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    drag.current = null;
    if (!current || !challenge) return;
    const p = progressAt(event.clientX);
    setProgress(p);
    setPhase("verifying");
    try {
      const answer = await challengeApi.verify({
        challenge_id: challenge.challenge_id,
        x: challengeX(p, challenge.width, challenge.piece_size),
        trail: current.trail,
      });
      if (!mounted.current) return;
      setPhase("solved");
      later(() => onSolvedRef.current(answer.challenge_pass), SOLVED_DELAY_MS);
    } catch {
      if (!mounted.current) return;
      setPhase("failed");
      later(() => void load(), RETRY_DELAY_MS);
    }
  };

  return (
    <div className="w-full select-none">
      <h2 className="text-base font-semibold text-slate-900">Verificare de securitate</h2>
      {subtitle ? <p className="mt-1 text-sm text-slate-600">{subtitle}</p> : null}

      <div
        ref={pictureRef}
        className="relative mt-3 w-full overflow-hidden rounded-lg bg-slate-100"
        style={{ aspectRatio: `${width} / ${height}` }}
      >
        {challenge ? (
          <>
            {/* eslint-disable-next-line @next/next/no-img-element */}
            <img src={challenge.background} alt="" draggable={false} className="absolute inset-0 h-full w-full" />
            {/* eslint-disable-next-line @next/next/no-img-element */}
            <img
              src={challenge.piece}
              alt=""
              draggable={false}
              data-testid="slider-piece"
              className="absolute"
              style={{
                top: challenge.piece_y * scale,
                left: pieceOffset(progress, renderedWidth, pieceOnScreen),
                width: pieceOnScreen,
                height: pieceOnScreen,
              }}
            />
          </>
        ) : null}
        {phase === "solved" ? (
          <div className="absolute inset-0 flex items-center justify-center bg-emerald-600/30" aria-label="Verificare reușită">
            <Check className="h-10 w-10 text-white" aria-hidden />
          </div>
        ) : null}
      </div>

      <div
        ref={trackRef}
        className="relative mt-3 h-11 w-full rounded-full bg-slate-200"
        style={{ touchAction: "none" }}
      >
        {showsDragHint(progress) && canDrag ? (
          <span className="pointer-events-none absolute inset-0 flex items-center justify-center text-xs text-slate-500">
            Glisează pentru a potrivi piesa →
          </span>
        ) : null}
        <div
          role="slider"
          aria-label="Glisează piesa"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(progress * 100)}
          aria-disabled={!canDrag}
          tabIndex={0}
          data-testid="slider-handle"
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={onPointerUp}
          onPointerCancel={() => (drag.current = null)}
          className={`absolute top-0 h-11 rounded-full bg-slate-900 shadow ${canDrag ? "cursor-grab" : "cursor-not-allowed opacity-70"}`}
          style={{ width: HANDLE_WIDTH, left: handleOffset(progress, renderedWidth) }}
        />
      </div>

      <div className="mt-2 min-h-5 text-sm" aria-live="polite">
        {phase === "error" ? <p className="text-red-600">Nu am putut încărca verificarea. Reîncearcă.</p> : null}
        {phase === "failed" ? <p className="text-amber-700">Aproape! Mai încearcă o dată.</p> : null}
      </div>

      <div className="mt-3 flex items-center justify-between gap-2">
        <button
          type="button"
          onClick={() => void load()}
          disabled={phase === "verifying" || phase === "solved"}
          className="inline-flex items-center gap-1 text-sm text-slate-600 hover:text-slate-900 disabled:opacity-50"
        >
          <RefreshCw className="h-4 w-4" aria-hidden />
          Reîncarcă verificarea
        </button>
        {onCancel ? (
          <button type="button" onClick={onCancel} className="text-sm text-slate-600 hover:text-slate-900">
            Renunță
          </button>
        ) : null}
      </div>
    </div>
  );
}
