"use client";

import { useEffect, useState } from "react";
import { isDesktopShell } from "./bridge";

/** Inside the desktop program, known only after the first render (false in the server render). */
export function useIsDesktopShell(): boolean {
  const [desktop, setDesktop] = useState(false);
  useEffect(() => setDesktop(isDesktopShell()), []);
  return desktop;
}
