"use client";

import { useEffect } from "react";
import { useRouter } from "next/navigation";
import { useAuthStore } from "@/lib/auth/store";
import { SessionWait } from "./session-wait";
import { LoadingSpinner } from "./spinner";

/** The desktop program's first page: waits for the session, then opens the dashboard or the sign-in page. */
export function StartPage() {
  const router = useRouter();
  const isHydrated = useAuthStore((s) => s.isHydrated);
  const hasUser = useAuthStore((s) => s.user !== null);
  useEffect(() => {
    if (isHydrated) router.replace(hasUser ? "/dashboard" : "/login");
  }, [isHydrated, hasUser, router]);
  return (
    <main className="flex min-h-dvh items-center justify-center">
      <SessionWait loading={<LoadingSpinner />} />
    </main>
  );
}
