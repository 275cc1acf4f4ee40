"use client";

import { useEffect, type RefObject } from "react";

/** While `open`, a press outside `box` calls `close` (the lists that fold open over a page). */
export function useCloseOnOutsideClick(open: boolean, box: RefObject<HTMLElement | null>, close: () => void): void {
  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => {
      if (box.current && !box.current.contains(e.target as Node)) close();
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [open, box, close]);
}
