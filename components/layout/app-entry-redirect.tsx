"use client";

import { useEffect, useState } from "react";
import { useRouter } from "next/navigation";
import { useAuthStore } from "@/lib/auth/store";
import { isDesktopShell } from "@/lib/desktop/bridge";

/** Inside the desktop program the landing page is skipped: a blank layer, then the dashboard or sign-in. */
export function AppEntryRedirect() {
  const router = useRouter();
  const [desktop, setDesktop] = useState(false);
  const isHydrated = useAuthStore((s) => s.isHydrated);
  const hasUser = useAuthStore((s) => s.user !== null);
  useEffect(() => setDesktop(isDesktopShell()), []);
  useEffect(() => {
    if (desktop && isHydrated) router.replace(hasUser ? "/dashboard" : "/login");
  }, [desktop, isHydrated, hasUser, router]);
  if (!desktop) return null;
  return <div className="fixed inset-0 z-[100] bg-white" aria-hidden />;
}
