"use client";

import { useEffect, useState } from "react";
import { isDesktopShell } from "./bridge";

function userAgent(): { ua: string; touch: boolean } {
  if (typeof navigator === "undefined") return { ua: "", touch: false };
  return { ua: navigator.userAgent ?? "", touch: (navigator.maxTouchPoints ?? 0) > 0 };
}

/**
 * The shell running on a phone or tablet. The desktop program's web view reports
 * Windows (or a Mac or Linux without touch), so it never counts as one.
 */
export function isMobileShell(): boolean {
  if (!isDesktopShell()) return false;
  const { ua, touch } = userAgent();
  if (/Windows/.test(ua)) return false;
  if (/Macintosh/.test(ua) && !touch) return false;
  if (/Linux/.test(ua) && !/Android/.test(ua) && !touch) return false;
  return true;
}

export function isIosShell(): boolean {
  return isMobileShell() && !/Android/.test(userAgent().ua);
}

/** The same as `isIosShell`, known only after the first render (false before). */
export function useIsIosShell(): boolean {
  const [ios, setIos] = useState(false);
  useEffect(() => setIos(isIosShell()), []);
  return ios;
}
