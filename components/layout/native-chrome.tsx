"use client";

import { useEffect } from "react";
import { isDesktopShell } from "@/lib/desktop/bridge";

/** Marks the document inside the desktop program, for styles that only apply there. */
export function NativeChrome() {
  useEffect(() => {
    if (isDesktopShell()) document.documentElement.classList.add("is-native");
  }, []);
  return null;
}
