"use client";

import { useEffect, useState } from "react";
import { isDesktopShell } from "@/lib/desktop/bridge";

/** Inside the shell on a phone or tablet: not Windows, not a Mac or Linux without touch, not Android. */
export function isIosShell(): boolean {
  if (!isDesktopShell() || typeof navigator === "undefined") return false;
  const ua = navigator.userAgent;
  const touch = navigator.maxTouchPoints > 0;
  if (/Windows/.test(ua)) return false;
  if (/Macintosh/.test(ua) && !touch) return false;
  if (/Android/.test(ua)) return false;
  if (/Linux/.test(ua) && !touch) return false;
  return true;
}

/** The same, known only after the first render (false before). */
export function useIsIosShell(): boolean {
  const [ios, setIos] = useState(false);
  useEffect(() => setIos(isIosShell()), []);
  return ios;
}
